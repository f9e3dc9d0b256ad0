#pragma once
// What the service clients ask of the usage records: who this installation is.
#include <QString>

class UsageIdentityForServices
{
public:
    virtual ~UsageIdentityForServices() = default;
    // The installation's id in the usage events.
    virtual QString usageDistinctId() const = 0;
    // The web-analytics property of the product.
    virtual QString usagePropertyId() const = 0;
};
