#include "service/InfoExtractorServiceMain.h"

int main(int argc, char** argv)
{
    return infoExtractorServiceMain(argc, argv);
}
