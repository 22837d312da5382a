#include <stdio.h>

int main(void)
{
    printf("Hello from a new C project.\n");
    return 0;
}
