#pragma once

#include <string>
#include <vector>

// `check DIR`: reads every data file of a resource root as the game would, in each language the
// texts must exist in, and prints each problem once as "file:line: message".
class DataChecker {
public:
    // Returns the exit status: 0 when there is no error (warnings allowed), 1 otherwise.
    static int run(const std::string& root, const std::vector<std::string>& languages, bool verbose);
};
