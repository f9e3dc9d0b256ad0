#pragma once
// Scoped changes of process-wide state: a variable or an environment variable
// gets a value for the scope and its previous one back at the end, also when
// a check returns early.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <utility>

template <typename T>
class ScopedRestore
{
public:
    explicit ScopedRestore(T& variable) : m_variable(variable), m_saved(variable) {}
    template <typename U>
    ScopedRestore(T& variable, U&& value) : m_variable(variable), m_saved(variable)
    {
        m_variable = std::forward<U>(value);
    }
    ~ScopedRestore() { m_variable = std::move(m_saved); }
    ScopedRestore(const ScopedRestore&) = delete;
    ScopedRestore& operator=(const ScopedRestore&) = delete;

private:
    T& m_variable;
    T m_saved;
};

template <typename T>
ScopedRestore(T&) -> ScopedRestore<T>;
template <typename T, typename U>
ScopedRestore(T&, U&&) -> ScopedRestore<T>;

// Sets (or with a null value unsets) an environment variable; the previous
// value, or its absence, comes back afterwards.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_saved(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ScopedEnv(const char* name, const QString& value) : ScopedEnv(name, QFile::encodeName(value)) {}
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_saved;
};
