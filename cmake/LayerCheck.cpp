// Linked with the whole of one library and only what that library may use: a reference to a
// folder above it leaves a symbol undefined and fails the link.
int main() {
  return 0;
}
