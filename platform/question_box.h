// The question box, the top floor beside the desktop: MessageBox (platform.h) and its reset.
#pragma once

#include <string>

void ResetQuestionBox();
// The caption of the question box that is up (the title bar keeps its owner's title).
std::string QuestionBoxCaption();
