@echo Compiling Main.java ..
javac Main.java && java Main
