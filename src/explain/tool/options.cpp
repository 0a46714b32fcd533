/*
 * Holds the help text and turns the command line into Options. parseOptions goes through the
 * arguments once, setting flags and gathering plain names, and only then judges the combination,
 * so options may come in any order. What the names mean depends on --grade: attempt files with it,
 * the single points file without it. The first problem found is returned as a message, which main
 * prints before leaving with status 2.
 */
#include "explain/tool/options.h"

#include <string_view>

#include "language/format.h"

std::string_view usageText() {
    // The default file name and the exit statuses are written out by hand here; they are set in
    // Options and main.cpp, so a change there needs one here.
    return TR("usage: hullview-explain [FILE] [--html PAGE] [--svg DIR] [--lang sr|en] [--help]\n"
             "       hullview-explain --grade ATTEMPT... [--csv] [--lang sr|en]\n"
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
             "  --grade ATTEMPT...  grade the attempt files the page's exercise saves,\n"
             "             each built and graded anew (the score it holds is not read):\n"
             "             a line each; with --csv a table\n"
             "  -h, --help print this text and exit\n"
             "Exit status: 0 done; 1 FILE cannot be read, PAGE or DIR cannot be made, a write\n"
             "failed, memory ran out or an attempt could not be graded; 2 bad usage.\n");
}

std::optional<std::string> parseOptions(int argc, char** argv, Options& options) {
    std::vector<std::string> files;
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--help" || arg == "-h") {
            // Only noted, and parsing goes on: a later unknown option is still an error, and main
            // prints the help only when the whole line was accepted.
            options.help = true;
        } else if (arg == "--grade") {
            options.grade = true;
        } else if (arg == "--csv") {
            options.csv = true;
        } else if (arg == "--svg") {
            if (k + 1 >= argc) return std::string(TR("--svg needs a folder (see --help)"));
            // The next argument is taken as it stands, even if it begins with a dash. Given twice,
            // the last folder counts.
            options.pictureDir = argv[++k];
        } else if (const int taken = language::languageArguments(std::span<char* const>(argv, argc), k); taken > 0) {
            // checked before, by language::choose; kept for the page
            options.language = language::named(taken == 2 ? std::string_view(argv[k + 1]) : arg.substr(7));
            // `taken` is 2 when the language is an argument of its own and 1 when it follows in
            // the same one, after the 7 characters of "--lang=". The loop steps over one itself,
            // so only the rest is added.
            k += taken - 1;
        } else if (arg == "--html") {
            if (k + 1 >= argc) return std::string(TR("--html needs a file (see --help)"));
            options.page = argv[++k];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return language::format(TR("unknown option '{0}' (see --help)"), arg);
        } else {
            // A lone "-" also lands here, as an option needs at least one character after the
            // dash.
            files.emplace_back(arg);
        }
    }
    // Decided after the loop because a name may come before the option: a.json --grade b.json
    // grades both, in that order.
    if (options.grade) {
        if (options.page || options.pictureDir) return std::string(TR("--grade makes no page nor pictures (see --help)"));
        // With --help an empty list is allowed, since main prints the help and returns before any
        // grading.
        if (files.empty() && !options.help) return std::string(TR("--grade needs an attempt file (see --help)"));
        options.attempts = std::move(files);
        return std::nullopt;
    }
    if (options.csv) return std::string(TR("--csv is for --grade (see --help)"));
    if (files.size() > 1) return std::string(TR("more than one FILE given (see --help)"));
    // With no name given, the default already in Options stays.
    if (!files.empty()) options.file = files.front();
    return std::nullopt;
}

