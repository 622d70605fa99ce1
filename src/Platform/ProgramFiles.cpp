#include "Platform/ProgramFiles.h"

#include <system_error>

namespace larkvale {

namespace fs = std::filesystem;

fs::path ProgramFiles::directory(const fs::path& program) {
    const fs::path folder = program.parent_path();
    if (folder.filename() == "bin") {
        fs::path installed = folder.parent_path() / LARKVALE_PROGRAM_FILES_DIR;
        std::error_code error;
        if (fs::is_directory(installed, error)) {
            return installed;
        }
    }
    return folder;
}

fs::path ProgramFiles::runningProgram() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error || !program.is_absolute() ? fs::path() : program;
}

} // namespace larkvale
