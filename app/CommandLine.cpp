#include "app/CommandLine.h"

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                cl.error = a + " needs a value";
                return;
            }
            into = args[++i];
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--save-dir") {
            value(cl.saveDir);
        } else if (a == "--data-dir") {
            value(cl.dataDir);
        } else if (a.rfind("--save-dir=", 0) == 0) {
            cl.saveDir = a.substr(11);
        } else if (a.rfind("--data-dir=", 0) == 0) {
            cl.dataDir = a.substr(11);
        } else {
            cl.error = "unknown option: " + a;
        }
        if (!cl.error.empty())
            break;
    }
    return cl;
}

const char* CommandLine::usage() {
    return "usage: lumora [--headless] [--save-dir DIR] [--data-dir DIR]\n"
           "  --headless       run without a window, driven by commands on standard input\n"
           "  --save-dir DIR   keep the save store in DIR (default $XDG_DATA_HOME/lumora)\n"
           "  --data-dir DIR   read game data from DIR/res (default: beside the program)\n";
}
