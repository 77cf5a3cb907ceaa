// CefCommandLine: Chromium's parsing and formatting rules.
#include <gtest/gtest.h>

#include "include/cef_command_line.h"

namespace {

// Parses one argv that mixes the forms of switch and argument, then checks how each entry was
// sorted.
TEST(CoreCommandLine, ParsesSwitchesValuesAndArguments) {
  CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
  EXPECT_TRUE(line->IsValid());
  EXPECT_FALSE(line->IsReadOnly());
  // One dash or two introduce a switch, and a value starts after the first "=", so gamma is "a=b".
  // A bare "--" ends the switches and is itself dropped. The seven entries thus give one program,
  // three switches and two arguments.
  const char* argv[] = {"prog", "--Alpha", "-beta=1", "file.txt", "--gamma=a=b", "--", "--not-a-switch"};
  line->InitFromArgv(7, argv);
  EXPECT_EQ("prog", line->GetProgram().ToString());
  EXPECT_TRUE(line->HasSwitch("alpha"));
  // Given as "--Alpha": switch names match whatever their case.
  EXPECT_TRUE(line->HasSwitch("ALPHA"));
  EXPECT_EQ("", line->GetSwitchValue("alpha").ToString());
  EXPECT_EQ("1", line->GetSwitchValue("beta").ToString());
  EXPECT_EQ("a=b", line->GetSwitchValue("gamma").ToString());
  EXPECT_FALSE(line->HasSwitch("not-a-switch"));
  CefCommandLine::ArgumentList args;
  line->GetArguments(args);
  ASSERT_EQ(2u, args.size());
  EXPECT_EQ("file.txt", args[0].ToString());
  EXPECT_EQ("--not-a-switch", args[1].ToString());
  CefCommandLine::SwitchMap switches;
  line->GetSwitches(switches);
  EXPECT_EQ(3u, switches.size());
}

// Builds a line piece by piece, then checks its text, its argv and what Reset leaves.
TEST(CoreCommandLine, AppendFormatsAndResets) {
  CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
  line->SetProgram("app");
  // Appended before the switches, yet printed after them: switches are inserted ahead of the
  // arguments.
  line->AppendArgument("arg one");
  line->AppendSwitch("disable-extensions");
  line->AppendSwitchWithValue("ppapi-flash-path", "cef\\PepperFlash\\pepflashplayer.dll");
  line->AppendSwitchWithValue("title", "two words");
  // Quotes appear only around text with a space. The backslashes in the path neither cause quoting
  // nor get doubled.
  EXPECT_EQ("app --disable-extensions --ppapi-flash-path=cef\\PepperFlash\\pepflashplayer.dll "
            "--title=\"two words\" \"arg one\"",
            line->GetCommandLineString().ToString());
  std::vector<CefString> argv;
  line->GetArgv(argv);
  // The program, three switches and one argument.
  ASSERT_EQ(5u, argv.size());
  EXPECT_EQ("--disable-extensions", argv[1].ToString());

  CefRefPtr<CefCommandLine> copy = line->Copy();
  // Reset drops switches and arguments but keeps the program. The copy was taken before, so its
  // "title" switch must survive.
  line->Reset();
  EXPECT_FALSE(line->HasSwitches());
  EXPECT_FALSE(line->HasArguments());
  EXPECT_EQ("app", line->GetProgram().ToString());
  EXPECT_TRUE(copy->HasSwitch("title"));
}

TEST(CoreCommandLine, AppendTakesTheNameWithoutItsPrefix) {
  // The switch is known by its name; the command line keeps the prefix given.
  const struct {
    const char* given;
    const char* value;
    // The key for lookups: prefix removed and lowercased. At most two dashes count as a prefix, so
    // "---three" is known as "-three".
    const char* name;
    // The entry in argv keeps its prefix but has the lowercased name. It is one element already,
    // so "/slash=a b" needs no quotes.
    const char* argv;
  } cases[] = {
      {"plain", "", "plain", "--plain"},
      {"--Double", "", "double", "--double"},
      {"-single", "1", "single", "-single=1"},
      {"/slash", "a b", "slash", "/slash=a b"},
      {"---three", "", "-three", "---three"},
  };
  for (const auto& c : cases) {
    CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
    line->SetProgram("app");
    // An empty value selects AppendSwitch, so the table covers both ways of appending.
    if (*c.value)
      line->AppendSwitchWithValue(c.given, c.value);
    else
      line->AppendSwitch(c.given);
    EXPECT_TRUE(line->HasSwitch(c.name)) << c.given;
    EXPECT_EQ(c.value, line->GetSwitchValue(c.name).ToString()) << c.given;
    CefCommandLine::SwitchMap switches;
    line->GetSwitches(switches);
    // Exactly one entry: the switch must not also be listed under its prefixed spelling.
    ASSERT_EQ(1u, switches.size()) << c.given;
    EXPECT_EQ(c.name, switches.begin()->first.ToString()) << c.given;
    std::vector<CefString> argv;
    line->GetArgv(argv);
    ASSERT_EQ(2u, argv.size()) << c.given;
    EXPECT_EQ(c.argv, argv[1].ToString()) << c.given;
  }

  CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
  // A prefix with nothing after it leaves an empty name, and such a switch is not added.
  line->AppendSwitch("--");
  line->AppendSwitchWithValue("-", "x");
  EXPECT_FALSE(line->HasSwitches());
}

TEST(CoreCommandLine, WindowsStringAndWrapper) {
  CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
  // Quotes group text with spaces and are removed from the result; "/" introduces a switch just as
  // dashes do.
  line->InitFromString("\"C:\\Program Files\\app.exe\" /flag --name=\"a b\" rest");
  EXPECT_EQ("C:\\Program Files\\app.exe", line->GetProgram().ToString());
  EXPECT_TRUE(line->HasSwitch("flag"));
  EXPECT_EQ("a b", line->GetSwitchValue("name").ToString());
  // The wrapper is split at its space: "gdb" becomes the program, "--args" follows, and the old
  // program moves to index 2 ahead of its own switches.
  line->PrependWrapper("gdb --args");
  EXPECT_EQ("gdb", line->GetProgram().ToString());
  std::vector<CefString> argv;
  line->GetArgv(argv);
  ASSERT_GE(argv.size(), 3u);
  EXPECT_EQ("--args", argv[1].ToString());
  EXPECT_EQ("C:\\Program Files\\app.exe", argv[2].ToString());
}

TEST(CoreCommandLine, GlobalIsReadOnly) {
  CefRefPtr<CefCommandLine> global = CefCommandLine::GetGlobalCommandLine();
  ASSERT_TRUE(global);
  EXPECT_TRUE(global->IsReadOnly());
  EXPECT_FALSE(global->GetProgram().empty());
  // On a read-only line the append is ignored without an error. A copy is writable again.
  global->AppendSwitch("should-not-stick");
  EXPECT_FALSE(global->HasSwitch("should-not-stick"));
  CefRefPtr<CefCommandLine> copy = global->Copy();
  EXPECT_FALSE(copy->IsReadOnly());
}

}  // namespace
