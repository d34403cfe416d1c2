// A condition in the osl sense: a flag that threads wait for. Once set it stays set, and
// every wait returns at once, until it is reset.
#pragma once

#include "osl/time.h"

typedef struct oslConditionImpl* oslCondition;

enum oslConditionResult { osl_cond_result_ok, osl_cond_result_error, osl_cond_result_timeout };

oslCondition osl_createCondition();
void osl_destroyCondition(oslCondition condition);
sal_Bool osl_setCondition(oslCondition condition);
sal_Bool osl_resetCondition(oslCondition condition);
// Null `timeout` waits without limit.
oslConditionResult osl_waitCondition(oslCondition condition, const TimeValue* timeout);
sal_Bool osl_checkCondition(oslCondition condition);

namespace osl {

class Condition {
public:
    enum Result { result_ok = osl_cond_result_ok, result_error = osl_cond_result_error, result_timeout = osl_cond_result_timeout };
    Condition() : c_(osl_createCondition()) {}
    ~Condition() { osl_destroyCondition(c_); }
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;
    void set() { osl_setCondition(c_); }
    void reset() { osl_resetCondition(c_); }
    Result wait(const TimeValue* timeout = nullptr) { return Result(osl_waitCondition(c_, timeout)); }
    bool check() { return osl_checkCondition(c_); }

private:
    oslCondition c_;
};

}  // namespace osl
