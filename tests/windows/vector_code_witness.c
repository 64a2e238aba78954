/* The two faults check_vector_code.py looks for, on purpose: the test of the
 * checker itself (windows_vector_code_witness) expects it to name both. Not
 * linked into anything. */

/* A fused multiply-add (one rounding for a*b+c). */
__attribute__((target("fma"))) double fused_multiply_add(double a, double b, double c) {
    return __builtin_fma(a, b, c);
}

/* vmovapd %ymm0, (%rsp), written as its bytes: the assembler would encode
 * the mnemonic as an unaligned move in this build. */
void aligned_wide_move(void) { __asm__ volatile(".byte 0xc5, 0xfd, 0x29, 0x04, 0x24"); }
