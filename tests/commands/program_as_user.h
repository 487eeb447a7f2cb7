// The program of the commands' tests started by another account, in a child process of that
// account: a colleague of a shared class folder at their own copy of the program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "commands/main_commands_fixture.h"
#include "filesafety/write_failure.h"

namespace tlx::test {

// Starts the program over folder as user, in a child process that reaches it from the folder above
// (test::AsUser), then runs then on the started program: what then returns comes back in *said. A
// child that could not become user, or cannot reach the folder, is a failure.
inline ::testing::AssertionResult StartedAs(const TestUser& user, const std::filesystem::path& folder,
                                            const std::function<std::string(Program&)>& then,
                                            std::string* said) {
    return AsUser(
        user, folder.parent_path(),
        [&] {
            Program p(folder);
            p.commands.Startup();
            return then(p);
        },
        said);
}

}  // namespace tlx::test
