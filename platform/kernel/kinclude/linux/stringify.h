/*
 * Turns a macro's value into a string literal. The extra level lets the argument expand first: if
 * N is defined as 200, __stringify(N) gives "200" but __stringify_1(N) gives "N".
 */
#ifndef _LINUX_STRINGIFY_H
#define _LINUX_STRINGIFY_H
#define __stringify_1(x) #x
#define __stringify(x) __stringify_1(x)
#endif
