#pragma once

// The settings file's location rule and the folders each operating system names, as tables.
// The rule is one for all systems, so the Linux unit tests and the Windows tests under wine both
// include this header once and run the same cases.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "settings/program_paths.h"

namespace zibbo::contract {

// A nullopt program means the program's folder is unknown, and an empty user means no user folder
// can be named. The log folder keeps its default, as the location rule's cases don't check it.
inline ProgramFolders FoldersFor(std::optional<std::string> program, bool writable,
                                 std::string user, char separator, bool installed = false) {
    ProgramFolders folders;
    folders.program = std::move(program);
    folders.programWritable = writable;
    folders.programInstalled = installed;
    folders.userSettings = std::move(user);
    folders.separator = separator;
    return folders;
}

// A writable program folder wins unless the copy is installed; otherwise the user's folder is the
// place to save, and a file beside the program is only read.
TEST(SettingsLocationRule, PortableBesideTheProgramElseTheUsersFolder) {
    const std::string lxBeside = "/usr/bin/Fenwright.ini";
    const std::string lxUser = "/h/.config/Fenwright/Fenwright.ini";
    const std::string winBeside = "C:\\Program Files\\Blorp Zibbo\\Fenwright.ini";
    const std::string winUser = "C:\\Users\\Jürgen\\AppData\\Roaming\\Blorp Zibbo\\Fenwright.ini";
    // These must stay the parents of lxUser and winUser above: a row passes the folder in but
    // expects the full file path out.
    const std::string lxUserDir = "/h/.config/Fenwright";
    const std::string winUserDir = "C:\\Users\\Jürgen\\AppData\\Roaming\\Blorp Zibbo";
    const std::string winProgram = "C:\\Program Files\\Blorp Zibbo";
    const struct {
        const char* what;
        ProgramFolders folders;
        // The only files that exist for this row; everything else counts as missing.
        std::set<std::string> existing;
        // Where a save goes; empty when there is no place to save.
        std::string path;
        // True in the rows that save to the user's folder, even when the file is already there.
        bool create;
        // Differs from path while only the program's folder has a file: with /usr/bin read-only
        // and lxBeside present, path is lxUser but reading uses lxBeside.
        std::string readPath;
    } cases[] = {
        {"writable program folder: a portable copy",
         FoldersFor("/opt/fw", true, lxUserDir, '/'),
         {lxUser},
         "/opt/fw/Fenwright.ini",
         false,
         "/opt/fw/Fenwright.ini"},
        {"Windows: writable program folder, the user's file is ignored",
         FoldersFor("D:\\Games\\BZ", true, winUserDir, '\\'),
         {winUser},
         "D:\\Games\\BZ\\Fenwright.ini",
         false,
         "D:\\Games\\BZ\\Fenwright.ini"},
        {"Windows: installed per user into a writable folder: the user's file, not the folder",
         FoldersFor("C:\\Users\\J\\AppData\\Local\\Programs\\Blorp Zibbo", true, winUserDir, '\\',
                    true),
         {"C:\\Users\\J\\AppData\\Local\\Programs\\Blorp Zibbo\\Fenwright.ini"},
         winUser,
         true,
         "C:\\Users\\J\\AppData\\Local\\Programs\\Blorp Zibbo\\Fenwright.ini"},
        {"read-only program folder, nothing saved yet",
         FoldersFor("/usr/bin", false, lxUserDir, '/'),
         {},
         lxUser,
         true,
         lxUser},
        {"Windows: installed copy, nothing anywhere",
         FoldersFor(winProgram, false, winUserDir, '\\'),
         {},
         winUser,
         true,
         winUser},
        {"installed with a file: read until the first save copies it",
         FoldersFor("/usr/bin", false, lxUserDir, '/'),
         {lxBeside},
         lxUser,
         true,
         lxBeside},
        {"Windows: installed with a file: read until the first save copies it",
         FoldersFor(winProgram, false, winUserDir, '\\'),
         {winBeside},
         winUser,
         true,
         winBeside},
        {"Windows: the user's own file once it exists",
         FoldersFor(winProgram, false, winUserDir, '\\'),
         {winBeside, winUser},
         winUser,
         true,
         winUser},
        {"no user folder can be named: only reading",
         FoldersFor("/usr/bin", false, "", '/'),
         {lxBeside},
         "",
         false,
         lxBeside},
        {"unknown program folder",
         FoldersFor(std::nullopt, true, lxUserDir, '/'),
         {},
         lxUser,
         true,
         lxUser},
        {"nowhere", FoldersFor(std::nullopt, false, "", '\\'), {}, "", false, ""},
    };
    for (const auto& c : cases) {
        // The lookup compares whole strings, so a path joined with a wrong or doubled separator
        // counts as missing and the row fails.
        const SettingsLocation location = ChooseSettingsLocation(
            c.folders, [&](const std::string& path) { return c.existing.count(path) > 0; });
        EXPECT_EQ(location.path, c.path) << c.what;
        EXPECT_EQ(location.createDirectory, c.create) << c.what;
        EXPECT_EQ(location.ReadPath(), c.readPath) << c.what;
    }
}

// A nullptr stands for an unset variable and "" for an empty one. Settings and log are decided
// separately: a relative home with state "/s" gives no settings folder, yet the log is
// "/s/blorp-zibbo".
TEST(SettingsLocationRule, EachSystemNamesItsFoldersFromTheEnvironment) {
    const struct {
        const char* what;
        // Filled while the table is built, so the loop below only compares.
        ProgramFolders folders;
        // One separator joins the parts whether or not the value ends in one: "/x/cfg/" gives
        // "/x/cfg/Fenwright".
        std::string settings;
        std::string log;
    } cases[] = {
        {"XDG variables set", XdgUserFolders("/x/cfg/", "/x/state", "/h"), "/x/cfg/Fenwright",
         "/x/state/blorp-zibbo"},
        {"XDG unset: under HOME", XdgUserFolders(nullptr, nullptr, "/h/"), "/h/.config/Fenwright",
         "/h/.local/state/blorp-zibbo"},
        {"relative or empty XDG variables are ignored", XdgUserFolders("cfg", "", "/h"),
         "/h/.config/Fenwright", "/h/.local/state/blorp-zibbo"},
        {"home is the root", XdgUserFolders(nullptr, nullptr, "/"), "/.config/Fenwright",
         "/.local/state/blorp-zibbo"},
        {"no home at all", XdgUserFolders(nullptr, nullptr, nullptr), "", ""},
        {"relative home", XdgUserFolders(nullptr, "/s", "h"), "", "/s/blorp-zibbo"},
        {"APPDATA and LOCALAPPDATA",
         WindowsUserFolders("C:\\Users\\Jürgen\\AppData\\Roaming",
                            "C:\\Users\\Jürgen\\AppData\\Local\\"),
         "C:\\Users\\Jürgen\\AppData\\Roaming\\Blorp Zibbo",
         "C:\\Users\\Jürgen\\AppData\\Local\\Blorp Zibbo"},
        {"a profile on a network share", WindowsUserFolders("\\\\srv\\profiles\\ann", nullptr),
         "\\\\srv\\profiles\\ann\\Blorp Zibbo", ""},
        {"a drive root", WindowsUserFolders("E:\\", "e:/"), "E:\\Blorp Zibbo", "e:\\Blorp Zibbo"},
        {"unset, empty or relative variables name nothing",
         WindowsUserFolders("", "AppData\\Local"), "", ""},
        {"a drive without a folder is relative", WindowsUserFolders("C:", "\\Users"), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.folders.userSettings, c.settings) << c.what;
        EXPECT_EQ(c.folders.log, c.log) << c.what;
        // Neither function fills in the program's folder; that has to come from elsewhere.
        EXPECT_FALSE(c.folders.program.has_value()) << c.what;
    }
}

}  // namespace zibbo::contract
