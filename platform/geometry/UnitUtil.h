#pragma once

class UnitUtil
{
public:
    static double dpiScale();
};
