// The entry point of the programs that link one layer library whole with
// only the layers below it (cmake/MivoLayers.cmake); they are never run.
int main() { return 0; }
