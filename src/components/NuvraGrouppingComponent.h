#pragma once

class NuvraComponent;

/** A control that holds other controls: a group, or tabs with their pages. */
class NuvraGrouppingComponent
{
public:
    virtual ~NuvraGrouppingComponent() = default;

    /** Moves the control into the container (onto page subIndex of tabs; groups have only 0) or back out of it. */
    virtual void setOwned(NuvraComponent* component, int subIndex, bool shouldOwn) = 0;

    /** After a panel load: takes in the controls whose stored link names this container. */
    virtual void reattachChildren() = 0;
};
