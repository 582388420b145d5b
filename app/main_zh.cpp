/*
 * Entry point of the Chinese edition: it passes the edition and the arguments to RunProgram.
 */
#include "app/program.h"

int main(int argc, char** argv)
{
    return tavi::RunProgram(tavi::Edition::Chinese, argc, argv);
}
