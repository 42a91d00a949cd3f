#include <cstdio>

int main() {
    std::puts("Quib's main window is not built yet; only the core and its tests exist so far.");
    return 1;
}
