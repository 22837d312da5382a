#include "core/modMain.h"

int main(int argc, char **argv)
{
    return pellor::Main(argc, argv);
}
