/*
 * Parses, edits and prints command lines held in a Data block that several objects can share.
 * Input from an argument array or a string becomes words, which ParseInto sorts into program,
 * switches and arguments; ArgvOf puts them back together for output, switches ahead of arguments.
 * Switches are kept twice: a list with spelling and order for output, and a map by bare lower-case
 * name for lookup, so AddSwitch must update both. Public calls check valid_ or Writable first and
 * then lock the shared data.
 */
#include "SimCommandLine.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace cefsim {

namespace {

// Changes ASCII letters only, whatever the locale, so the bytes of non-ASCII UTF-8 characters pass
// through intact.
std::string Lower(const std::string& s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Windows' rules for one argument on a command line.
std::string Quote(const std::string& arg) {
  // An empty argument must be quoted too, or it would vanish between two spaces.
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos)
    return arg;
  std::string out = "\"";
  for (size_t i = 0; i < arg.size(); ++i) {
    if (arg[i] == '\\') {
      size_t end = i;
      while (end < arg.size() && arg[end] == '\\')
        ++end;
      const size_t count = end - i;
      // Backslashes before a quote (or the closing quote) are doubled.
      const bool before_quote = end == arg.size() || arg[end] == '"';
      // A value of a space followed by one backslash ends in two backslashes inside the quotes;
      // with one, the closing quote would be read as a literal character.
      out.append(before_quote ? count * 2 : count, '\\');
      // The loop's own increment then lands on the first character after the run.
      i = end - 1;
    } else if (arg[i] == '"') {
      out += "\\\"";
    } else {
      out += arg[i];
    }
  }
  out += '"';
  return out;
}

// Splits a Windows command line into words (CommandLineToArgvW's rules).
std::vector<std::string> SplitWindows(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool in_quotes = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\') {
      size_t end = i;
      while (end < line.size() && line[end] == '\\')
        ++end;
      const size_t count = end - i;
      // Before a quote, pairs of backslashes shrink to one each. With three, the word gets one
      // backslash and a literal quote, which is skipped; with two, it gets one backslash and the
      // quote is left for the next round to open or close quoting.
      if (end < line.size() && line[end] == '"') {
        word.append(count / 2, '\\');
        if (count % 2) {
          word += '"';
          i = end;
        } else {
          i = end - 1;
        }
      } else {
        word.append(count, '\\');
        i = end - 1;
      }
      in_word = true;
    } else if (c == '"') {
      in_quotes = !in_quotes;
      // Marking the word as begun lets an empty pair of quotes produce an empty word.
      in_word = true;
    } else if ((c == ' ' || c == '\t') && !in_quotes) {
      if (in_word)
        words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  // The last word has no blank after it. An unclosed quote also ends here, with the rest of the
  // line as one word.
  if (in_word)
    words.push_back(word);
  return words;
}

// Length of the switch prefix |arg| starts with: "--", "-" or (on Windows,
// as this runtime is) "/"; 0 when it has none.
size_t SwitchPrefixLength(const std::string& arg, bool slash_prefix) {
  // The longer prefix is tested first, since "--" also starts with "-".
  if (arg.compare(0, 2, "--") == 0)
    return 2;
  if (arg.compare(0, 1, "-") == 0 || (slash_prefix && arg.compare(0, 1, "/") == 0))
    return 1;
  return 0;
}

void Complain(const char* what) {
  std::fprintf(stderr, "[cefsim] CefCommandLine::%s on a read-only command line: ignored\n", what);
}

}  // namespace

SimCommandLine::SimCommandLine() : data_(std::make_shared<Data>()), read_only_(false) {}

SimCommandLine::SimCommandLine(const std::shared_ptr<Data>& data, bool read_only)
    : data_(data), read_only_(read_only) {}

CefRefPtr<SimCommandLine> SimCommandLine::FromCurrentProcess() {
  CefRefPtr<SimCommandLine> line = new SimCommandLine();
  // The kernel ends each argument with a NUL byte, so an empty argument shows as two NULs in a row
  // and is kept as an empty word. If the file cannot be read, the result is an empty command line.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> argv;
  size_t start = 0;
  while (start < raw.size()) {
    size_t end = raw.find('\0', start);
    if (end == std::string::npos)
      end = raw.size();
    argv.push_back(raw.substr(start, end - start));
    start = end + 1;
  }
  std::lock_guard<std::mutex> lock(line->data_->mutex);
  // Slash switches are off here, so a path such as /tmp/x stays an argument.
  ParseInto(*line->data_, argv, false);
  return line;
}

CefRefPtr<SimCommandLine> SimCommandLine::ReadOnlyView() { return new SimCommandLine(data_, true); }

// Only this object's flag changes; other objects over the same data remain valid.
void SimCommandLine::Detach() { valid_ = false; }

bool SimCommandLine::Writable(const char* what) {
  // Validity is tested first, so a detached object ignores writes silently, and only a valid
  // read-only one prints a message.
  if (!valid_)
    return false;
  if (read_only_) {
    Complain(what);
    return false;
  }
  return true;
}

void SimCommandLine::ParseInto(Data& data, const std::vector<std::string>& argv, bool slash_prefix) {
  data.program.clear();
  data.prefix.clear();
  data.switch_order.clear();
  data.switches.clear();
  data.arguments.clear();
  if (argv.empty())
    return;
  data.program = argv[0];
  bool parse_switches = true;
  for (size_t i = 1; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    // The first bare "--" is dropped, and all words after it become arguments even when they start
    // with a dash.
    if (parse_switches && arg == "--") {
      parse_switches = false;
      continue;
    }
    const size_t prefix = parse_switches ? SwitchPrefixLength(arg, slash_prefix) : 0;
    // A prefix alone, such as "-", counts as an argument.
    if (prefix > 0 && arg.size() > prefix) {
      // Only the first '=' splits, so "--a=b=c" gives the switch a with the value "b=c".
      const size_t eq = arg.find('=', prefix);
      if (eq == std::string::npos)
        AddSwitch(data, arg, std::string(), slash_prefix);
      else
        AddSwitch(data, arg.substr(0, eq), arg.substr(eq + 1), slash_prefix);
    } else {
      data.arguments.push_back(arg);
    }
  }
}

void SimCommandLine::AddSwitch(Data& data, const std::string& name, const std::string& value, bool slash_prefix) {
  // Chromium's way: the switch is known by its name without the prefix, and
  // the command line keeps the prefix it was given ("--" when none).
  const std::string spelt = Lower(name);
  const size_t prefix = SwitchPrefixLength(spelt, slash_prefix);
  const std::string key = spelt.substr(prefix);
  if (key.empty())
    return;
  // A repeated switch is listed again here but overwritten in the map: "--x=1 --x=2" prints both,
  // while GetSwitchValue returns 2. Only the name is lower-cased; the value keeps its case.
  data.switch_order.emplace_back(prefix > 0 ? spelt : "--" + spelt, value);
  data.switches[key] = value;
}

std::vector<std::string> SimCommandLine::ArgvOf(const Data& data) {
  std::vector<std::string> argv;
  argv.push_back(data.program);
  argv.insert(argv.end(), data.prefix.begin(), data.prefix.end());
  // An empty value prints without '=', so "--a=" comes back as "--a".
  for (const auto& entry : data.switch_order)
    argv.push_back(entry.second.empty() ? entry.first : entry.first + "=" + entry.second);
  argv.insert(argv.end(), data.arguments.begin(), data.arguments.end());
  return argv;
}

bool SimCommandLine::IsValid() { return valid_; }

bool SimCommandLine::IsReadOnly() { return read_only_; }

CefRefPtr<CefCommandLine> SimCommandLine::Copy() {
  if (!valid_)
    return NULL;
  // The copy has its own data and is writable even when the source is a read-only view. The fields
  // are copied one by one because the mutex in Data cannot be copied.
  CefRefPtr<SimCommandLine> copy = new SimCommandLine();
  std::lock_guard<std::mutex> lock(data_->mutex);
  copy->data_->program = data_->program;
  copy->data_->prefix = data_->prefix;
  copy->data_->switch_order = data_->switch_order;
  copy->data_->switches = data_->switches;
  copy->data_->arguments = data_->arguments;
  return copy.get();
}

void SimCommandLine::InitFromArgv(int argc, const char* const* argv) {
  if (!Writable("InitFromArgv"))
    return;
  std::vector<std::string> words;
  for (int i = 0; argv && i < argc; ++i)
    words.push_back(argv[i] ? argv[i] : "");
  std::lock_guard<std::mutex> lock(data_->mutex);
  ParseInto(*data_, words, false);
}

void SimCommandLine::InitFromString(const CefString& command_line) {
  if (!Writable("InitFromString"))
    return;
  const std::vector<std::string> words = SplitWindows(command_line.ToString());
  std::lock_guard<std::mutex> lock(data_->mutex);
  // Unlike InitFromArgv, this accepts "/name" as a switch.
  ParseInto(*data_, words, true);
}

// The program stays, but wrapper words in the prefix are dropped with the switches and arguments.
void SimCommandLine::Reset() {
  if (!Writable("Reset"))
    return;
  std::lock_guard<std::mutex> lock(data_->mutex);
  data_->prefix.clear();
  data_->switch_order.clear();
  data_->switches.clear();
  data_->arguments.clear();
}

void SimCommandLine::GetArgv(std::vector<CefString>& argv) {
  if (!valid_)
    return;
  std::lock_guard<std::mutex> lock(data_->mutex);
  // Words are added after whatever the caller's vector already holds.
  for (const std::string& word : ArgvOf(*data_))
    argv.push_back(word);
}

CefString SimCommandLine::GetCommandLineString() {
  if (!valid_)
    return CefString();
  std::lock_guard<std::mutex> lock(data_->mutex);
  std::string out;
  const std::vector<std::string> argv = ArgvOf(*data_);
  for (size_t i = 0; i < argv.size(); ++i) {
    if (i > 0)
      out += ' ';
    const std::string& word = argv[i];
    const size_t eq = word.find('=');
    // ArgvOf places prefix words and switches right after the program, so this index bound keeps
    // arguments out. A switch prints as --name="a b", while an argument of the same shape is
    // quoted as a whole.
    if (i > 0 && SwitchPrefixLength(word, true) > 0 && eq != std::string::npos &&
        i <= data_->prefix.size() + data_->switch_order.size())
      out += word.substr(0, eq + 1) + Quote(word.substr(eq + 1));  // quote the value only
    else
      out += Quote(word);
  }
  return out;
}

CefString SimCommandLine::GetProgram() {
  if (!valid_)
    return CefString();
  std::lock_guard<std::mutex> lock(data_->mutex);
  return data_->program;
}

void SimCommandLine::SetProgram(const CefString& program) {
  if (!Writable("SetProgram"))
    return;
  std::lock_guard<std::mutex> lock(data_->mutex);
  data_->program = program.ToString();
}

bool SimCommandLine::HasSwitches() {
  if (!valid_)
    return false;
  std::lock_guard<std::mutex> lock(data_->mutex);
  return !data_->switches.empty();
}

bool SimCommandLine::HasSwitch(const CefString& name) {
  if (!valid_)
    return false;
  std::lock_guard<std::mutex> lock(data_->mutex);
  // Keys carry no prefix, so "Foo" finds the switch --foo but "--foo" does not.
  return data_->switches.count(Lower(name.ToString())) > 0;
}

CefString SimCommandLine::GetSwitchValue(const CefString& name) {
  if (!valid_)
    return CefString();
  std::lock_guard<std::mutex> lock(data_->mutex);
  auto it = data_->switches.find(Lower(name.ToString()));
  // A missing switch and one without a value both give an empty string; HasSwitch tells them
  // apart.
  return it == data_->switches.end() ? CefString() : CefString(it->second);
}

void SimCommandLine::GetSwitches(SwitchMap& switches) {
  if (!valid_)
    return;
  std::lock_guard<std::mutex> lock(data_->mutex);
  for (const auto& entry : data_->switches)
    switches.insert(std::make_pair(CefString(entry.first), CefString(entry.second)));
}

void SimCommandLine::AppendSwitch(const CefString& name) {
  if (!Writable("AppendSwitch") || name.empty())
    return;
  std::lock_guard<std::mutex> lock(data_->mutex);
  AddSwitch(*data_, name.ToString(), std::string(), true);
}

void SimCommandLine::AppendSwitchWithValue(const CefString& name, const CefString& value) {
  if (!Writable("AppendSwitchWithValue") || name.empty())
    return;
  std::lock_guard<std::mutex> lock(data_->mutex);
  // The name may bring its own prefix, "/" included, which is kept for output; a bare name gets
  // "--".
  AddSwitch(*data_, name.ToString(), value.ToString(), true);
}

bool SimCommandLine::HasArguments() {
  if (!valid_)
    return false;
  std::lock_guard<std::mutex> lock(data_->mutex);
  return !data_->arguments.empty();
}

void SimCommandLine::GetArguments(ArgumentList& arguments) {
  if (!valid_)
    return;
  std::lock_guard<std::mutex> lock(data_->mutex);
  for (const std::string& arg : data_->arguments)
    arguments.push_back(arg);
}

void SimCommandLine::AppendArgument(const CefString& argument) {
  if (!Writable("AppendArgument"))
    return;
  std::lock_guard<std::mutex> lock(data_->mutex);
  // The text is not parsed, so even "--foo" is stored as an argument.
  data_->arguments.push_back(argument.ToString());
}

void SimCommandLine::PrependWrapper(const CefString& wrapper) {
  if (!Writable("PrependWrapper"))
    return;
  std::vector<std::string> words;
  const std::string text = wrapper.ToString();
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos)
      end = text.size();
    // Runs of spaces give no empty words, and quotes have no special meaning here. A wrapper of
    // spaces alone changes nothing.
    if (end > start)
      words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (words.empty())
    return;
  std::lock_guard<std::mutex> lock(data_->mutex);
  std::vector<std::string> prefix(words.begin() + 1, words.end());
  // The old program must be saved before it is overwritten below. With program "app", the wrapper
  // "wrap -x" gives program "wrap" and prefix "-x", "app"; wrapping again with "outer" gives
  // prefix "wrap", "-x", "app".
  prefix.push_back(data_->program);
  prefix.insert(prefix.end(), data_->prefix.begin(), data_->prefix.end());
  data_->prefix = prefix;
  data_->program = words[0];
}

}  // namespace cefsim

// Until a program is set, GetArgv on the new object yields one empty word.
CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() { return new cefsim::SimCommandLine(); }
