/*
 * Turns the command line into options and a process exit code: 2 when parsing fails, 0 after help,
 * else app::Run's result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto options = app::ParseOptions(args, std::cerr);
    if (!options) return 2;
    if (options->help) {
        app::PrintHelp(std::cout);
        return 0;
    }
    return app::Run(*options, std::cerr);
}
