@echo Compiling main.c ..
cc -Wall -O2 -o main main.c && echo Built ./main
