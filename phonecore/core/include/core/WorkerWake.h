/* Wake-up of a worker thread: the worker sleeps until the main loop raises
 * it, with no time-out, so an idle worker does not run at all. The main
 * loop raises it after every write of a flag the worker may be waiting on;
 * a raise that comes before the worker sleeps is kept, so none is lost. */
#ifndef CORE_WORKERWAKE_H
#define CORE_WORKERWAKE_H

#include <pthread.h>

class WorkerWake {
public:
    void Raise()
    {
        pthread_mutex_lock(&lock_);
        raised_ = true;
        pthread_cond_signal(&cond_);
        pthread_mutex_unlock(&lock_);
    }

    /* Returns once raised since the last return. */
    void Wait()
    {
        pthread_mutex_lock(&lock_);
        while (!raised_)
            pthread_cond_wait(&cond_, &lock_);
        raised_ = false;
        pthread_mutex_unlock(&lock_);
    }

private:
    /* Statically initialised, never destroyed: a worker lives as long as
     * the process and may still wait here while it exits. */
    pthread_mutex_t lock_ = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t cond_ = PTHREAD_COND_INITIALIZER;
    bool raised_ = false;
};

#endif
