// What the shipped shared library exports: the three public classes and
// nothing else. The defined dynamic symbols are listed with the toolchain's nm
// (demangled) and each one must belong to a public class.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

// A class newly made public has to be added here, or each of its exported symbols fails the first
// test.
const char* const kClasses[] = {"HovCefView", "HovCefPopupView", "HovQueryRequest"};

// Symbols the toolchain may add to any shared object.
const char* const kToolchainSymbols[] = {"_init", "_fini", "_edata", "_end", "__bss_start"};

// Runs nm on the library and returns the demangled names. If the tool cannot be run, takes longer
// than a minute or reports an error, the failure is recorded and the list is empty.
QStringList exportedSymbols()
{
    QProcess nm;
    nm.start(QStringLiteral(HOV_NM), {"-D", "--defined-only", "--demangle", "--format=posix",
                                      QStringLiteral(HOV_LIBRARY)});
    if (!nm.waitForFinished(60000) || nm.exitStatus() != QProcess::NormalExit || nm.exitCode() != 0) {
        ADD_FAILURE() << "nm failed: " << nm.readAllStandardError().toStdString();
        return {};
    }
    // POSIX format: "<name> <type> <value> [<size>]"; a demangled name has spaces.
    static const QRegularExpression line(QStringLiteral("^(.+) [A-Za-z] [0-9a-f]+( [0-9a-f]+)?$"));
    QStringList names;
    for (const QString& text : QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n')) {
        if (text.isEmpty())
            continue;
        // The name is everything before the last type, value and size. From "HovCefView::f(int,
        // int) T 1a20 4c" the match captures "HovCefView::f(int, int)", inner space included. A
        // line of another form is reported, since a dropped line could hide an export.
        const QRegularExpressionMatch match = line.match(text);
        EXPECT_TRUE(match.hasMatch()) << text.toStdString();
        if (match.hasMatch())
            names << match.captured(1);
    }
    return names;
}

bool belongsToPublicClass(const QString& symbol)
{
    for (const char* name : kClasses) {
        const QString cls = QString::fromLatin1(name);
        // The "::" belongs to the prefix, and the other forms are compared whole or with it. A
        // name that merely begins like a public class, such as
        // "HovCefViewApp::GetBrowserProcessHandler()", is therefore refused.
        if (symbol.startsWith(cls + "::") || symbol == "vtable for " + cls || symbol == "typeinfo for " + cls
            || symbol == "typeinfo name for " + cls || symbol.startsWith("non-virtual thunk to " + cls + "::"))
            return true;
    }
    for (const char* name : kToolchainSymbols)
        if (symbol == QLatin1String(name))
            return true;
    return false;
}

TEST(ExportedSymbols, OnlyThePublicClasses)
{
    const QStringList symbols = exportedSymbols();
    // The loop below would pass on an empty list without checking anything.
    ASSERT_FALSE(symbols.isEmpty());
    for (const QString& symbol : symbols)
        EXPECT_TRUE(belongsToPublicClass(symbol)) << "exported: " << symbol.toStdString();
}

TEST(ExportedSymbols, WhatAHostNeedsOfThePublicClasses)
{
    const QStringList symbols = exportedSymbols();
    // These are compared as whole strings with nm's output, so they must follow the demangler's
    // spelling: "char const*" and not "const char*", with parameter types but no return type.
    const char* const kNeeded[] = {
        "HovCefView::staticMetaObject",
        "HovCefView::metaObject() const",
        "HovCefView::qt_metacast(char const*)",
        "HovCefView::qt_metacall(QMetaObject::Call, int, void**)",
        "HovCefView::HovCefView(QString const&, QWidget*)",
        "HovCefView::processHovQueryRequest(HovQueryRequest)",
        "vtable for HovCefView",
        "typeinfo for HovCefView",
        "HovCefPopupView::staticMetaObject",
        "HovCefPopupView::qt_metacast(char const*)",
        "vtable for HovCefPopupView",
        "typeinfo for HovCefPopupView",
        "HovQueryRequest::HovQueryRequest(HovQueryRequest const&)",
        "HovQueryRequest::responseSuccess(QString) const",
        "HovQueryRequest::~HovQueryRequest()",
    };
    for (const char* name : kNeeded)
        EXPECT_TRUE(symbols.contains(QLatin1String(name))) << "not exported: " << name;
}

} // namespace
