/*
 * Turns loosely written text into canonical URL strings and answers questions about such strings.
 * Canonical() is the centre: it cleans and parses the text, then the scheme registry decides
 * whether StandardUrl() rebuilds the URL or PathUrl() only escapes it. An empty result means the
 * text is no valid URL, and ForLoad() and CanonicalOrSame() build their fallbacks on that.
 * WithFragment() and Resolve() edit a parsed URL and pass the outcome through Canonical() again,
 * whereas SameDocument(), HasFragment() and DisplayTitle() work on the text as given.
 */
#include "SimUrl.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "SchemeRegistry.h"

namespace cefsim {

namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

std::string ToUtf8(const QString& text) {
  return text.toUtf8().toStdString();
}

// GURL ignores surrounding blanks and control characters, and tabs and line
// breaks anywhere.
QString Cleaned(const std::string& text) {
  QString input = FromUtf8(text).trimmed();
  input.remove(QChar('\t'));
  input.remove(QChar('\n'));
  input.remove(QChar('\r'));
  return input;
}

// -1 means the scheme has no known default. QUrl::port() also returns -1 when no port is given,
// which is why StandardUrl() tests for port() >= 0 before comparing.
int DefaultPort(const QString& scheme) {
  if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
    return 80;
  if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
    return 443;
  if (scheme == QLatin1String("ftp"))
    return 21;
  return -1;
}

// A URL of a non-standard scheme: everything after the colon stays as it is,
// except what GURL escapes there.
std::string PathUrl(const QString& scheme, const QString& input) {
  // Printable ASCII except the space, 0x21 to 0x7E, is exempt from escaping. Spaces, controls and
  // non-ASCII bytes are escaped, so "about:a b" becomes "about:a%20b".
  static const QByteArray kKept = []() {
    QByteArray printable;
    for (char c = 0x21; c < 0x7F; ++c)
      printable.append(c);
    return printable;
  }();
  const QString rest = input.mid(input.indexOf(QChar(':')) + 1);
  return ToUtf8(scheme) + ":" + QUrl::toPercentEncoding(rest, kKept).toStdString();
}

std::string StandardUrl(QUrl url) {
  const QString scheme = url.scheme();
  if (scheme != QLatin1String("file") && url.host().isEmpty())
    return std::string();
  if (url.port() >= 0 && url.port() == DefaultPort(scheme))
    url.setPort(-1);
  // Dot segments go as in RFC 3986 resolution (QUrl::resolved), which is
  // what GURL's path canonicalisation does too.
  QUrl relative;
  const QString path = url.path(QUrl::FullyEncoded);
  relative.setPath(path.isEmpty() ? QStringLiteral("/") : path, QUrl::TolerantMode);
  if (url.hasQuery())
    relative.setQuery(url.query(QUrl::FullyEncoded), QUrl::TolerantMode);
  if (url.hasFragment())
    relative.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::TolerantMode);
  QUrl base = url;
  base.setPath(QStringLiteral("/"));
  base.setQuery(QString());
  base.setFragment(QString());
  const QUrl result = base.resolved(relative);
  if (!result.isValid())
    return std::string();
  return ToUtf8(result.toString(QUrl::FullyEncoded));
}

}  // namespace

std::string SimUrl::Canonical(const std::string& text) {
  const QString input = Cleaned(text);
  if (input.isEmpty())
    return std::string();
  const QUrl url(input, QUrl::TolerantMode);
  const QString scheme = url.scheme();  // QUrl keeps schemes in lower case
  if (scheme.isEmpty())
    return std::string();
  // Tested before isValid(), so QUrl's verdict on the rest of the URL counts only for standard
  // schemes.
  if (!SchemeRegistry::Get().IsStandardScheme(ToUtf8(scheme)))
    return PathUrl(scheme, input);
  if (!url.isValid())
    return std::string();
  return StandardUrl(url);
}

std::string SimUrl::ForLoad(const std::string& text) {
  const std::string canonical = Canonical(text);
  if (!canonical.empty())
    return canonical;
  if (!QUrl(Cleaned(text), QUrl::TolerantMode).scheme().isEmpty())
    return std::string();
  return Canonical("http://" + text);
}

std::string SimUrl::CanonicalOrSame(const std::string& text) {
  const std::string canonical = Canonical(text);
  return canonical.empty() ? text : canonical;
}

std::string SimUrl::WithFragment(const std::string& url, const std::string& fragment) {
  QUrl parsed(FromUtf8(url), QUrl::TolerantMode);
  if (!SchemeRegistry::Get().IsStandardScheme(ToUtf8(parsed.scheme()))) {
    // A path URL keeps its text: only the part after "#" changes.
    return Canonical(url.substr(0, url.find('#')) + "#" + fragment);
  }
  parsed.setFragment(FromUtf8(fragment), QUrl::TolerantMode);
  return Canonical(ToUtf8(parsed.toString(QUrl::FullyEncoded)));
}

std::string SimUrl::Resolve(const std::string& base, const std::string& relative) {
  if (!QUrl(FromUtf8(relative), QUrl::TolerantMode).scheme().isEmpty())
    return Canonical(relative);
  const QUrl resolved = QUrl(FromUtf8(base), QUrl::TolerantMode)
                            .resolved(QUrl(FromUtf8(relative), QUrl::TolerantMode));
  return Canonical(ToUtf8(resolved.toString(QUrl::FullyEncoded)));
}

bool SimUrl::SameDocument(const std::string& a, const std::string& b) {
  const QUrl first = QUrl(FromUtf8(a)).adjusted(QUrl::RemoveFragment);
  const QUrl second = QUrl(FromUtf8(b)).adjusted(QUrl::RemoveFragment);
  return !a.empty() && first.toString(QUrl::FullyEncoded) == second.toString(QUrl::FullyEncoded);
}

bool SimUrl::HasFragment(const std::string& url) {
  return QUrl(FromUtf8(url)).hasFragment();
}

std::string SimUrl::DisplayTitle(const std::string& url) {
  const QUrl parsed(FromUtf8(url));
  if (parsed.scheme() != QLatin1String("file"))
    return url;
  // Chromium shows a file by its name, with escaped spaces shown as spaces.
  const QString name = parsed.fileName(QUrl::FullyEncoded).replace(QLatin1String("%20"),
                                                                     QLatin1String(" "));
  return name.isEmpty() ? url : ToUtf8(name);
}

}  // namespace cefsim
