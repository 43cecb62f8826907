// SPDX-License-Identifier: MIT
// A program that does nothing: what starting and ending a process costs, the floor of a run on
// a small file.
int main() {}
