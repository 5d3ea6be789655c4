#pragma once
#include "save/nrbf/Model.h"
#include "save/nrbf/Reader.h"
#include "save/nrbf/Writer.h"
