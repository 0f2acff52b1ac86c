/*
 * Answers one request of the shell by reading the command line as the program would.
 * completionAnswer() checks the request, then Completion::answer() feeds the words to take(),
 * which moves a Place forward, and keeps a copy of it as it stood before the word being completed.
 * The words after that one are read only for a data directory. From the copy, offer() decides
 * between options, commands, operands and an option's value, so take() and offer() have to split
 * options in the same way. Listing cars changes the process's current directory.
 */
#include "program/completion.hpp"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "errors/errors.hpp"
#include "program/command_runner.hpp"

namespace kelvoran {

namespace {

// An option as the place in the words takes it.
struct KnownOption {
    // The long name without its dashes. A short option is turned into this too, so the code that
    // follows compares long names only.
    std::string name;
    bool takesValue;
};

// How far the words before the one completed have gone, as the parser would
// take them.
struct Place {
    // Null until a word has matched a command's name.
    const Command* command = nullptr;
    bool unknownCommand = false;
    std::size_t operands = 0;
    bool optionsEnded = false;                 // after "--"
    std::optional<KnownOption> awaitingValue;  // the option the next word is the value of
    // Quotes, backslashes and a leading ~ are still in it; shellPath() takes care of them when the
    // cars are listed.
    std::optional<std::string> dataDirectory;  // as typed
};

class Completion {
public:
    // Keeps a reference only, so the tables must outlive this object.
    explicit Completion(const CompletionTables& tables) : tables_(tables) {}

    std::string answer(const std::vector<std::string>& words, std::size_t index);

private:
    std::vector<KnownOption> optionsAt(const Place& place) const;
    std::optional<KnownOption> longOption(const Place& place, std::string_view name) const;
    std::optional<KnownOption> shortOption(char name) const;
    void take(Place& place, const std::string& word) const;
    void takeOption(Place& place, const std::string& word) const;
    std::string offer(const Place& place, const std::string& word) const;
    std::string offerValue(const Place& place, const std::string& option, const std::string& lead,
                           const std::string& text) const;

    const CompletionTables& tables_;
};

std::vector<KnownOption> Completion::optionsAt(const Place& place) const {
    std::vector<KnownOption> options;
    for (const CompletedOption& option : tables_.commonOptions) options.push_back({option.name, option.takesValue});
    // A command's own options are known only after its name, so before it they are neither
    // recognised nor offered.
    if (place.command != nullptr) {
        for (const CommandOption& option : place.command->options)
            options.push_back({option.name, option.value != OptionValue::none});
    }
    return options;
}

// By its whole name, or by a start of it that no other option's name has, as
// getopt_long takes it.
std::optional<KnownOption> Completion::longOption(const Place& place, std::string_view name) const {
    // An exact name wins at once, even if longer names start with it. Otherwise the start must fit
    // one option: with the costs command, "c" fits both car and csv and gives none.
    std::optional<KnownOption> found;
    int starts = 0;
    for (const KnownOption& option : optionsAt(place)) {
        if (option.name == name) return option;
        if (option.name.starts_with(name)) {
            found = option;
            ++starts;
        }
    }
    return starts == 1 ? found : std::nullopt;
}

// Only the common options have short names; a command's own are found by their long names alone.
std::optional<KnownOption> Completion::shortOption(char name) const {
    for (const CompletedOption& option : tables_.commonOptions) {
        if (option.shortName == name) return KnownOption{option.name, option.takesValue};
    }
    return std::nullopt;
}

void Completion::takeOption(Place& place, const std::string& word) const {
    const auto value = [&](const KnownOption& option, const std::string& text) {
        // Only the data directory matters to later answers; the values of other options are passed
        // over.
        if (option.name == "data-dir") place.dataDirectory = text;
    };
    if (word.starts_with("--")) {
        const std::size_t equals = word.find('=');
        // For "--car=3" equals is 5, so the name is the 3 characters from position 2. Without "="
        // the length computed from npos is still huge, and substr cuts it at the end of the word.
        const std::optional<KnownOption> option = longOption(place, std::string_view(word).substr(2, equals - 2));
        if (!option || !option->takesValue) return;
        if (equals == std::string::npos) {
            place.awaitingValue = option;
        } else {
            value(*option, word.substr(equals + 1));
        }
        return;
    }
    // -hV, or -d with its value in the next word or after it (-dcars).
    for (std::size_t i = 1; i < word.size(); ++i) {
        const std::optional<KnownOption> option = shortOption(word[i]);
        // After an unknown letter nobody can tell whether the rest is letters or a value, so the
        // word is left there.
        if (!option) return;
        if (option->takesValue) {
            if (i + 1 == word.size()) {
                place.awaitingValue = option;
            } else {
                value(*option, word.substr(i + 1));
            }
            return;
        }
    }
}

void Completion::take(Place& place, const std::string& word) const {
    // Checked before everything else: the word after an option that wants a value is that value,
    // even when it is "--" or starts with a dash.
    if (place.awaitingValue) {
        if (place.awaitingValue->name == "data-dir") place.dataDirectory = word;
        place.awaitingValue.reset();
    } else if (!place.optionsEnded && word == "--") {
        place.optionsEnded = true;
    } else if (!place.optionsEnded && word.size() > 1 && word[0] == '-') {
        takeOption(place, word);
    } else if (place.command == nullptr && !place.unknownCommand) {
        // A command counts by its whole name only; a beginning of one makes the command unknown,
        // and offer() then has no candidates.
        for (const Command* command : tables_.commands) {
            if (word == command->name) place.command = command;
        }
        place.unknownCommand = place.command == nullptr;
        // The program's options end at the command; the command's own begin.
        place.optionsEnded = false;
    } else {
        ++place.operands;
    }
}

// A word with the shell's quotes and backslashes taken away.
std::string unquoted(const std::string& word) {
    std::string text;
    char quote = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        const bool escapes = i + 1 < word.size() &&
                             (quote == 0 || (quote == '"' && std::string_view("\"\\$`").find(word[i + 1]) != std::string_view::npos));
        if (c == '\\' && quote != '\'' && escapes) {
            text += word[++i];
        } else if (quote == 0 && (c == '\'' || c == '"')) {
            quote = c;
        } else if (c == quote) {
            quote = 0;
        } else {
            // Also reached by one kind of quote inside the other, as in "it's". A quote not closed
            // yet, usual in a word still being typed, is simply dropped.
            text += c;
        }
    }
    return text;
}

// A directory as the shell would give it to the program: unquoted, a leading
// ~ as the home directory.
std::string shellPath(const std::string& word) {
    std::string path = unquoted(word);
    const char* home = std::getenv("HOME");
    // The word as typed is tested for the ~, because a quoted or escaped one is an ordinary
    // character to the shell. With HOME as /home/me, ~/cars becomes /home/me/cars; ~name is left
    // as it is.
    if (word.starts_with('~') && (path == "~" || path.starts_with("~/")) && home != nullptr) path = home + path.substr(1);
    return path;
}

// The numbers of the cars the data directory lists, none where it cannot be
// read.
std::vector<int> listedCars(const std::optional<std::string>& typed) {
    // The typed directory comes first, then a non-empty KELVORAN_DATA_DIR, then the current
    // directory. A typed one that cannot be entered gives no cars; there is no falling back to the
    // next.
    std::optional<std::string> directory;
    if (typed) directory = shellPath(*typed);
    const char* fromEnvironment = std::getenv("KELVORAN_DATA_DIR");
    if (!directory && fromEnvironment != nullptr && *fromEnvironment != '\0') directory = fromEnvironment;
    if (directory && ::chdir(directory->c_str()) != 0) return {};
    try {
        CommandData data{DataLocation()};
        return data.cars(std::nullopt);
    } catch (const RunError&) {
    } catch (const CommandFailure&) {
    }
    // A directory file that is missing or damaged ends here as an empty list, with nothing printed
    // into the line being typed.
    return {};
}

std::string wordsStarting(const std::string& start, const std::vector<std::string>& candidates) {
    // The first line is there even when no candidate follows. An empty start lets every candidate
    // through.
    std::string answer = "words\n";
    for (const std::string& candidate : candidates) {
        if (candidate.starts_with(start)) answer += candidate + "\n";
    }
    return answer;
}

std::string Completion::offerValue(const Place& place, const std::string& option, const std::string& lead,
                                   const std::string& text) const {
    // The shell expands a leading ~ itself.
    if (option == "data-dir") return "directories\n" + lead + "\n" + unquoted(text) + "\n";
    std::vector<std::string> values;
    if (option == "car") {
        // Each candidate repeats the lead, since it stands for the whole word. With 12 cars,
        // "--car=1" is answered with --car=1, --car=10, --car=11 and --car=12.
        for (const int number : listedCars(place.dataDirectory)) values.push_back(lead + std::to_string(number));
    }
    return wordsStarting(lead + text, values);
}

std::string Completion::offer(const Place& place, const std::string& word) const {
    if (place.unknownCommand) return "words\n";
    if (place.awaitingValue) return offerValue(place, place.awaitingValue->name, "", word);
    if (!place.optionsEnded && word.starts_with("--") && word.find('=') != std::string::npos) {
        const std::size_t equals = word.find('=');
        const std::optional<KnownOption> option = longOption(place, std::string_view(word).substr(2, equals - 2));
        if (!option || !option->takesValue) return "words\n";
        return offerValue(place, option->name, word.substr(0, equals + 1), word.substr(equals + 1));
    }
    if (!place.optionsEnded && word.size() > 2 && word[0] == '-' && word[1] != '-') {
        // Looks for a letter that takes a value and has text after it: "-dca" completes "ca" as a
        // directory, with "-d" as the lead. The last letter is left out, as its value would be the
        // next word; such a word is offered back unchanged.
        for (std::size_t i = 1; i + 1 < word.size(); ++i) {
            const std::optional<KnownOption> option = shortOption(word[i]);
            if (!option) break;
            if (option->takesValue) return offerValue(place, option->name, word.substr(0, i + 1), word.substr(i + 1));
        }
        return "words\n" + word + "\n";
    }
    std::vector<std::string> candidates;
    if (!place.optionsEnded && word.starts_with("-")) {
        // A single dash is enough to be offered every long option, since each candidate starts
        // with one.
        for (const KnownOption& option : optionsAt(place)) candidates.push_back("--" + option.name);
        // A short option alone is complete: it takes its value in the next word.
        if (word.size() == 2 && shortOption(word[1])) candidates.push_back(word);
    } else if (place.command == nullptr) {
        for (const Command* command : tables_.commands) candidates.push_back(command->name);
    } else if (place.operands < place.command->operandCount) {
        for (const char* operand : place.command->operandWords) candidates.push_back(operand);
    }
    return wordsStarting(word, candidates);
}

std::string Completion::answer(const std::vector<std::string>& words, std::size_t index) {
    Place place;
    Place atWord;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i == index) {
            // The state before the word is what decides its meaning. In "costs --car WORD
            // --data-dir cars" the copy awaits a car number, and the walk goes on to find the
            // directory whose cars are listed.
            atWord = place;
            // Its value, when the word is one, is being typed: not yet a data directory.
            place.awaitingValue.reset();
        } else {
            take(place, words[i]);
        }
    }
    // A data directory given after the word counts too.
    atWord.dataDirectory = place.dataDirectory;
    // Needs index to be within words; completionAnswer() sees to that.
    return offer(atWord, words[index]);
}

}  // namespace

std::string completionAnswer(const CompletionTables& tables, const std::vector<std::string>& request) {
    if (request.empty()) return "";
    const std::optional<int> index = wholeNumber(request.front());
    std::vector<std::string> words(request.begin() + 1, request.end());
    if (!index || *index < 0 || static_cast<std::size_t>(*index) > words.size()) return "";
    // An index just past the last word means that a new word is begun: index 1 after "costs" alone
    // completes an empty second word.
    if (static_cast<std::size_t>(*index) == words.size()) words.emplace_back();
    return Completion(tables).answer(words, static_cast<std::size_t>(*index));
}

}  // namespace kelvoran
