#pragma once

// Entry point of the concurrency framework: the executor and its futures.
#include "future.h"
#include "task_executor.h"
