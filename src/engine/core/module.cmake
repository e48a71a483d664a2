set(MODULE_DEPS Threads::Threads)
