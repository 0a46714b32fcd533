#include "explain/tool/options.h"

#include <string_view>

#include "language/format.h"

std::string_view usageText() {
    return TR("usage: hullview-explain [FILE] [--html PAGE] [--svg DIR] [--lang sr|en] [--help]\n"
             "Tells how hullview builds the convex hull of the points in FILE (koord.txt in\n"
             "the current directory by default), read, sorted and built by hullview's own\n"
             "code: the sorted records, every base case, every step of every tangent search\n"
             "with its code and the trace it printed, every join's tangents and cut-off\n"
             "records, failed joins, the final check and the outline.\n"
             "  --html PAGE  also write PAGE, one HTML file that steps through the build\n"
             "             frame by frame in a browser (keys: arrows, Page Up/Down, Home,\n"
             "             End, Space); a large build's deeper joins are each one frame\n"
             "  --svg DIR  also write DIR, made anew: a picture of the records, of each\n"
             "             base case and join (those of the top depths, at most 200), of\n"
             "             the outline, and index.html, which shows them beside the account\n"
             "  --lang L   write in L: sr (Serbian, in Latin script) or en (English);\n"
             "             without it, as the locale says (LC_ALL, LC_MESSAGES, LANG):\n"
             "             Serbian for sr and sh, Cyrillic locales too, English otherwise;\n"
             "             the page opens in it, or in the browser's language without it\n"
             "  -h, --help print this text and exit\n"
             "Exit status: 0 done; 1 FILE cannot be read, PAGE or DIR cannot be made, a write\n"
             "failed or memory ran out; 2 bad usage.\n");
}

std::optional<std::string> parseOptions(int argc, char** argv, Options& options) {
    bool fileGiven = false;
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--svg") {
            if (k + 1 >= argc) return std::string(TR("--svg needs a folder (see --help)"));
            options.pictureDir = argv[++k];
        } else if (const int taken = language::languageArguments(std::span<char* const>(argv, argc), k); taken > 0) {
            // checked before, by language::choose; kept for the page
            options.language = language::named(taken == 2 ? std::string_view(argv[k + 1]) : arg.substr(7));
            k += taken - 1;
        } else if (arg == "--html") {
            if (k + 1 >= argc) return std::string(TR("--html needs a file (see --help)"));
            options.page = argv[++k];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return language::format(TR("unknown option '{0}' (see --help)"), arg);
        } else if (fileGiven) {
            return std::string(TR("more than one FILE given (see --help)"));
        } else {
            options.file = arg;
            fileGiven = true;
        }
    }
    return std::nullopt;
}

