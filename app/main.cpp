#include "app/ProgramStart.h"

int main(int argc, char **argv)
{
    return pellor::Main(argc, argv, pellor::app::program());
}
