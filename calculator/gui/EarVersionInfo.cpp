// The version information of the program file.
#include "VerDisp.h"

#ifdef HALVERIN_FILE_VERSION
WYN_VERSION_RESOURCE(HALVERIN_FILE_VERSION)
#endif
