// The question box, the top floor beside the desktop: MessageBox (platform.h) and its reset.
#pragma once

void ResetQuestionBox();
