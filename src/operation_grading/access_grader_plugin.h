/* The plug-in interface of the in-process Access grader. A grader program name containing
 * "accessping" (any case) is not started as a program: the grading asks a shared library in the
 * program folder (setting Grading/AccessGraderPlugin, default "libaccessping.so") to grade the
 * convention. The library exports one C function, nv_access_grader_api, returning this table.
 * Texts are UTF-8 and NUL-terminated. See docs/access-grader-plugin.md. */
#ifndef NV_ACCESS_GRADER_PLUGIN_H
#define NV_ACCESS_GRADER_PLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

#define NV_ACCESS_GRADER_ABI 1

typedef struct NvAccessGraderApi {
    int abi; /* NV_ACCESS_GRADER_ABI */
    /* A new grader object; NULL when none can be made. */
    void* (*create)(void);
    /* TestPath: the student folder (a path text ending with a backslash). */
    void (*set_test_path)(void* grader, const char* test_path);
    /* AnsCont: the convention to grade. */
    void (*set_ans_cont)(void* grader, const char* ans_cont);
    /* GetTotalScore: the full marks of the convention. */
    void (*set_total_score)(void* grader, float total_score);
    /* ping: grades and returns the score. */
    float (*ping)(void* grader);
    /* ShowErr: the error text of the last ping; owned by the grader, valid until release. */
    const char* (*show_err)(void* grader);
    /* Releases the grader object. */
    void (*release)(void* grader);
} NvAccessGraderApi;

typedef const NvAccessGraderApi* (*NvAccessGraderApiFunction)(void);
#define NV_ACCESS_GRADER_API_SYMBOL "nv_access_grader_api"

#ifdef __cplusplus
}
#endif

#endif
