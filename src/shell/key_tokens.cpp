/*
 * Returns the text unchanged after a NotYetBuilt call naming the function.
 */
#include "shell/key_tokens.h"

#include "shell/not_yet_built.h"

std::string ExpandKeyTokens(const std::string& text)
{
    NotYetBuilt("ExpandKeyTokens");
    return text;
}
