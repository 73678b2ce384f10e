// idealgas-script: the same program headless, keys from a script, PNG screenshots.
int main() { return 0; }
