// On the desktop a hint's search runs on a thread of its own.
#include "play/level_hint_job.h"

HintJob::~HintJob() {
    cancel.store(true);
    if (thread.joinable()) thread.join();
}

void L_hint_job_launch(HintJob *job) { job->thread = std::thread(L_hint_job_run, job); }

void L_hint_job_join(HintJob *job) { job->thread.join(); }

// The thread sees the cancel flag itself.
void L_hint_job_poll(HintJob *) {}
