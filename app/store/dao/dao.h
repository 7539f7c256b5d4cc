#pragma once

// The data-access package: the generic base, the query class and TaskDao.
#include "dao_base.h"
#include "sql_query.h"
#include "task_dao.h"
