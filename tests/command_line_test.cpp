#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

using Action = app::CommandLine::Action;
using app::SlashQuestion;

// A toolkit with one option of each kind, so the rules are tested apart
// from any real toolkit's list.
constexpr std::array kOptions{
    app::ToolkitOption{"platform", true, false},
    app::ToolkitOption{"style", true, true},
    app::ToolkitOption{"reverse"},
    app::ToolkitOption{"mirror", false, false, "the layout is fixed"},
    app::ToolkitOption{"title", true, false, "the title is fixed"},
};

struct ParseCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    std::vector<std::string> toolkitArguments;
    std::string error;
    SlashQuestion slashQuestion = SlashQuestion::Unexpected;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& row) { return out << row.name; }

constexpr auto kWindows = SlashQuestion::AsksForHelp;

std::size_t longestLine(const std::string& text) {
    std::size_t longest = 0;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

const ParseCase kParseCases[] = {
    {"nothing", {}, Action::Run, {}, ""},
    {"help", {"--help"}, Action::Help, {}, ""},
    {"short_help", {"-h"}, Action::Help, {}, ""},
    {"version", {"--version"}, Action::Version, {}, ""},
    {"help_after_toolkit_option", {"-reverse", "--help"}, Action::Help, {}, ""},
    {"first_of_help_and_version", {"--version", "--help"}, Action::Version, {}, ""},
    {"unknown_long", {"--frobnicate"}, Action::UsageError, {}, "unknown option '--frobnicate'"},
    {"unknown_short", {"-x"}, Action::UsageError, {}, "unknown option '-x'"},
    {"unknown_before_help",
     {"--frobnicate", "--help"},
     Action::UsageError,
     {},
     "unknown option '--frobnicate'"},
    {"help_with_value", {"--help=all"}, Action::UsageError, {}, "unknown option '--help=all'"},
    {"version_one_dash", {"-version"}, Action::UsageError, {}, "unknown option '-version'"},
    {"positional", {"VrdelD3D.vdl"}, Action::UsageError, {}, "unexpected argument 'VrdelD3D.vdl'"},
    {"lone_dash", {"-"}, Action::UsageError, {}, "unexpected argument '-'"},
    {"toolkit_value_apart", {"-platform", "xcb"}, Action::Run, {"-platform", "xcb"}, ""},
    {"toolkit_two_dashes", {"--platform", "xcb"}, Action::Run, {"--platform", "xcb"}, ""},
    {"toolkit_value_joined", {"-style=fusion"}, Action::Run, {"-style=fusion"}, ""},
    {"toolkit_value_looks_like_option",
     {"-style", "--help"},
     Action::Run,
     {"-style", "--help"},
     ""},
    {"toolkit_flag", {"-reverse"}, Action::Run, {"-reverse"}, ""},
    {"toolkit_several_in_order",
     {"-reverse", "-platform", "wayland", "-style", "windows"},
     Action::Run,
     {"-reverse", "-platform", "wayland", "-style", "windows"},
     ""},
    {"toolkit_value_missing",
     {"-platform"},
     Action::UsageError,
     {},
     "option '-platform' needs a value"},
    {"toolkit_not_joinable",
     {"-platform=xcb"},
     Action::UsageError,
     {},
     "unknown option '-platform=xcb'"},
    {"toolkit_flag_with_value",
     {"-reverse=yes"},
     Action::UsageError,
     {},
     "unknown option '-reverse=yes'"},
    {"toolkit_prefix_only", {"-plat", "xcb"}, Action::UsageError, {}, "unknown option '-plat'"},
    {"refused_flag",
     {"-mirror"},
     Action::UsageError,
     {},
     "option '-mirror' cannot be used: the layout is fixed"},
    {"refused_with_its_value",
     {"-title", "Hello"},
     Action::UsageError,
     {},
     "option '-title' cannot be used: the title is fixed"},
    {"refused_without_its_value",
     {"-title"},
     Action::UsageError,
     {},
     "option '-title' cannot be used: the title is fixed"},
    {"refused_two_dashes",
     {"--title", "Hello"},
     Action::UsageError,
     {},
     "option '--title' cannot be used: the title is fixed"},
    {"refused_value_joined",
     {"-title=Hello"},
     Action::UsageError,
     {},
     "option '-title=Hello' cannot be used: the title is fixed"},
    {"refused_after_taken",
     {"-platform", "xcb", "-mirror"},
     Action::UsageError,
     {},
     "option '-mirror' cannot be used: the layout is fixed"},
    {"refused_before_help",
     {"-mirror", "--help"},
     Action::UsageError,
     {},
     "option '-mirror' cannot be used: the layout is fixed"},
    {"refused_name_as_a_value", {"-style", "-mirror"}, Action::Run, {"-style", "-mirror"}, ""},
    {"end_of_options_alone", {"--"}, Action::Run, {}, ""},
    {"end_of_options_after_toolkit_option", {"-reverse", "--"}, Action::Run, {"-reverse"}, ""},
    {"help_after_end_of_options",
     {"--", "--help"},
     Action::UsageError,
     {},
     "unexpected argument '--help'"},
    {"toolkit_option_after_end_of_options",
     {"--", "-reverse"},
     Action::UsageError,
     {},
     "unexpected argument '-reverse'"},
    {"name_after_end_of_options",
     {"--", "VrdelD3D.vdl"},
     Action::UsageError,
     {},
     "unexpected argument 'VrdelD3D.vdl'"},
    {"end_of_options_twice", {"--", "--"}, Action::UsageError, {}, "unexpected argument '--'"},
    {"end_of_options_as_toolkit_value", {"-style", "--"}, Action::Run, {"-style", "--"}, ""},
    {"help_before_end_of_options", {"--help", "--", "x"}, Action::Help, {}, ""},
    {"slash_question_where_it_is_no_option",
     {"/?"},
     Action::UsageError,
     {},
     "unexpected argument '/?'"},
    {"slash_question_on_windows", {"/?"}, Action::Help, {}, "", kWindows},
    {"slash_question_then_version",
     {"/?", "--version"},
     Action::UsageError,
     {},
     "'/?' cannot be combined with other arguments",
     kWindows},
    {"version_then_slash_question",
     {"--version", "/?"},
     Action::UsageError,
     {},
     "'/?' cannot be combined with other arguments",
     kWindows},
    {"slash_question_twice",
     {"/?", "/?"},
     Action::UsageError,
     {},
     "'/?' cannot be combined with other arguments",
     kWindows},
    {"slash_question_after_end_of_options",
     {"--", "/?"},
     Action::UsageError,
     {},
     "'/?' cannot be combined with other arguments",
     kWindows},
    {"slash_h_on_windows", {"/h"}, Action::UsageError, {}, "unexpected argument '/h'", kWindows},
    {"slash_question_inside_an_argument",
     {"/?x"},
     Action::UsageError,
     {},
     "unexpected argument '/?x'",
     kWindows},
};

class ParseCommandLine : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLine, GivesTheActionAndWhatTheToolkitGets) {
    const ParseCase& row = GetParam();
    const app::CommandLine line = app::parseCommandLine(row.arguments, kOptions, row.slashQuestion);
    EXPECT_EQ(line.action, row.action);
    EXPECT_EQ(line.toolkitArguments,
              row.action == Action::Run ? row.toolkitArguments : std::vector<std::string>{});
    EXPECT_EQ(line.error, row.error);
}

INSTANTIATE_TEST_SUITE_P(Rows, ParseCommandLine, testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Windows' "/?" changes the meaning of that one argument and of nothing else.
TEST(ParseCommandLine, ReadsEveryOtherLineTheSameUnderWindowsConventions) {
    for (const ParseCase& row : kParseCases) {
        if (std::ranges::find(row.arguments, "/?") != row.arguments.end()) {
            continue;
        }
        SCOPED_TRACE(row.name);
        const app::CommandLine posix =
            app::parseCommandLine(row.arguments, kOptions, SlashQuestion::Unexpected);
        const app::CommandLine windows =
            app::parseCommandLine(row.arguments, kOptions, SlashQuestion::AsksForHelp);
        EXPECT_EQ(windows.action, posix.action);
        EXPECT_EQ(windows.toolkitArguments, posix.toolkitArguments);
        EXPECT_EQ(windows.error, posix.error);
    }
}

TEST(ParseCommandLine, AnOptionIsUnknownWhereTheToolkitTakesNone) {
    const std::vector<std::string> arguments{"-platform", "xcb"};
    EXPECT_EQ(app::parseCommandLine(arguments, {}, SlashQuestion::Unexpected).action,
              Action::UsageError);
}

TEST(UsageText, SaysWhatTheProgramDoesWhereItsFileIsAndItsOptions) {
    const std::string text = app::usageText("vardel-config", {}, SlashQuestion::Unexpected);
    for (const char* part :
         {"Usage: vardel-config", "VrdelD3D.vdl", "current directory", "--help", "--version"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(text.find("toolkit"), std::string::npos)
        << "a toolkit without options has no paragraph on them";
}

TEST(UsageText, ListsTheToolkitsOptionsInLinesThatFit) {
    const std::string text = app::usageText("vardel-config", kOptions, SlashQuestion::Unexpected);
    for (const char* part : {" -platform VALUE", " -style VALUE", " -reverse"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    for (const char* refused : {"-mirror", "-title"}) {
        EXPECT_EQ(text.find(refused), std::string::npos) << refused << " is refused: " << text;
    }
    EXPECT_LE(longestLine(text), 78u) << text;
    EXPECT_TRUE(text.ends_with('\n'));
}

// The help names "/?" where it asks for the help, and nowhere else.
TEST(UsageText, ListsTheSlashQuestionWhereItAsksForTheHelp) {
    const std::string windows = app::usageText("vardel-config", {}, SlashQuestion::AsksForHelp);
    EXPECT_NE(windows.find("\n  /?  "), std::string::npos) << windows;
    EXPECT_LE(longestLine(windows), 78u) << windows;
    const std::string posix = app::usageText("vardel-config", {}, SlashQuestion::Unexpected);
    EXPECT_EQ(posix.find("/?"), std::string::npos) << posix;
}

TEST(UsageText, HasNoToolkitParagraphWhereEveryToolkitOptionIsRefused) {
    const std::array refused{app::ToolkitOption{"mirror", false, false, "the layout is fixed"}};
    EXPECT_EQ(app::usageText("vardel-config", refused, SlashQuestion::Unexpected),
              app::usageText("vardel-config", {}, SlashQuestion::Unexpected));
}

TEST(UsageText, WrapsALongListOfToolkitOptions) {
    const std::vector<app::ToolkitOption> many(
        20, app::ToolkitOption{"platformpluginpath", true, false});
    const std::string text = app::usageText("vardel-config", many, SlashQuestion::Unexpected);
    EXPECT_LE(longestLine(text), 78u) << text;
    std::size_t count = 0;
    for (std::size_t at = text.find("-platformpluginpath"); at != std::string::npos;
         at = text.find("-platformpluginpath", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, many.size()) << "every option is listed";
}

// The toolkit's paragraph ends the help; each row gives its last lines
// exactly. Every item is " -" and its name, and the line starts with one
// space, so nine-letter names fill 11 columns each.
struct WrapCase {
    const char* name;
    std::vector<app::ToolkitOption> options;
    std::string lastLines;
};

std::ostream& operator<<(std::ostream& out, const WrapCase& row) { return out << row.name; }

const WrapCase kWrapCases[] = {
    {"seven_items_fill_78_columns",
     {{"aaaaaaaaa"},
      {"bbbbbbbbb"},
      {"ccccccccc"},
      {"ddddddddd"},
      {"eeeeeeeee"},
      {"fffffffff"},
      {"ggggggggg"}},
     "\n  -aaaaaaaaa -bbbbbbbbb -ccccccccc -ddddddddd -eeeeeeeee -fffffffff -ggggggggg\n"},
    {"one_column_more_wraps_the_last",
     {{"aaaaaaaaa"},
      {"bbbbbbbbb"},
      {"ccccccccc"},
      {"ddddddddd"},
      {"eeeeeeeee"},
      {"fffffffff"},
      {"gggggggggg"}},
     "\n  -aaaaaaaaa -bbbbbbbbb -ccccccccc -ddddddddd -eeeeeeeee -fffffffff\n  -gggggggggg\n"},
    {"a_value_fills_78_columns",
     {{"aaaaaaaaa"},
      {"bbbbbbbbb"},
      {"ccccccccc"},
      {"ddddddddd"},
      {"eeeeeeeee"},
      {"ffffffffffffff", true}},
     "\n  -aaaaaaaaa -bbbbbbbbb -ccccccccc -ddddddddd -eeeeeeeee -ffffffffffffff VALUE\n"},
    {"a_value_one_column_more_wraps",
     {{"aaaaaaaaa"},
      {"bbbbbbbbb"},
      {"ccccccccc"},
      {"ddddddddd"},
      {"eeeeeeeee"},
      {"fffffffffffffff", true}},
     "\n  -aaaaaaaaa -bbbbbbbbb -ccccccccc -ddddddddd -eeeeeeeee\n  -fffffffffffffff VALUE\n"},
};

class UsageTextWrapping : public testing::TestWithParam<WrapCase> {};

TEST_P(UsageTextWrapping, FillsEachLineOfTheToolkitsOptionsUpTo78Columns) {
    const WrapCase& row = GetParam();
    const std::string text =
        app::usageText("vardel-config", row.options, SlashQuestion::Unexpected);
    EXPECT_TRUE(text.ends_with(row.lastLines)) << text;
}

INSTANTIATE_TEST_SUITE_P(Rows, UsageTextWrapping, testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// GNU's standards for --version: the name and version first, then the
// copyright, the licence and the absence of warranty.
TEST(VersionText, IsTheVersionThenTheCopyrightTheLicenceAndNoWarranty) {
    const std::string text = app::versionText("vardel-config");
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_GE(lines.size(), 4u) << text;
    EXPECT_EQ(lines[0], "vardel-config " VARDEL_VERSION);
    EXPECT_EQ(lines[1], "Copyright (c) 2026 The vardel-config authors");
    EXPECT_TRUE(lines[2].starts_with("License: MIT")) << lines[2];
    EXPECT_NE(text.find("There is NO WARRANTY"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with('\n'));
    EXPECT_LE(longestLine(text), 78u) << text;
}

TEST(UsageErrorText, IsTheErrorLineAndTheHint) {
    EXPECT_EQ(app::usageErrorText("vardel-config", "unknown option '-v'"),
              "vardel-config: error: unknown option '-v'\nTry 'vardel-config --help' for more "
              "information.\n");
}

}  // namespace
