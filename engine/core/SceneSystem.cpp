#include "engine/core/SceneSystem.h"

#include <exception>
#include <sstream>
#include <thread>

namespace engine {

PrepareJob SceneSystemFactory::Concurrently(std::vector<PrepareJob> jobs) {
    return [jobs = std::move(jobs)](Scene& scene, std::ostream& log) {
        // Each writes its own log, copied out in the jobs' order, so a build's messages read
        // the same however the jobs interleaved.
        std::vector<std::ostringstream> logs(jobs.size());
        std::vector<std::exception_ptr> errors(jobs.size());
        auto run = [&](size_t i) {
            try {
                jobs[i](scene, logs[i]);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        for (size_t i = 0; i < jobs.size(); ++i) run(i);  // a page without threads
#else
        {
            std::vector<std::jthread> others;
            for (size_t i = 1; i < jobs.size(); ++i) others.emplace_back(run, i);
            run(0);
        }
#endif
        for (const std::ostringstream& l : logs) log << l.str();
        for (const std::exception_ptr& e : errors)
            if (e) std::rethrow_exception(e);
    };
}

}  // namespace engine
