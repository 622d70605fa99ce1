#include "Platform/Qt/QtBackgroundTasks.h"

namespace larkvale {

QtBackgroundTasks::~QtBackgroundTasks() {
    pool_.waitForDone();
}

void QtBackgroundTasks::run(std::function<void()> work) {
    pool_.start(std::move(work));
}

} // namespace larkvale
