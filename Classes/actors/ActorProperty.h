#pragma once

// A property of an actor with a virtual getter and setter (`getName`/`setName`) over a protected
// field `name_`. The scenes and subclasses use the accessors; the field starts at `initial`.
#define ACTOR_PROPERTY(Type, field, Name, initial)                                                           \
protected:                                                                                                   \
    Type field##_ = initial;                                                                                 \
                                                                                                             \
public:                                                                                                      \
    virtual Type get##Name() const {                                                                         \
        return field##_;                                                                                     \
    }                                                                                                        \
    virtual void set##Name(Type value) {                                                                     \
        field##_ = value;                                                                                    \
    }
