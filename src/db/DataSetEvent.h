#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace jxc {

// An event of a data set or field: handlers attached and detached at run time, called in the order
// attached. A handler detached while the event runs (by itself or by an earlier handler) is not called
// again, and stays alive until its own call returns.
template <typename... Args> class DataSetEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    Id attach(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{++m_lastId, std::move(handler), true});
        m_entries.push_back(std::move(entry));
        return m_lastId;
    }
    void detach(Id id) {
        auto it =
            std::find_if(m_entries.begin(), m_entries.end(), [id](const auto& e) { return e->id == id; });
        if (it == m_entries.end()) return;
        (*it)->attached = false;
        m_entries.erase(it);
    }
    void clear() {
        for (auto& e : m_entries)
            e->attached = false;
        m_entries.clear();
    }
    bool isEmpty() const { return m_entries.empty(); }

    void operator()(Args... args) const {
        if (m_entries.empty()) return;
        const auto snapshot = m_entries;
        for (const auto& e : snapshot)
            if (e->attached) e->fn(args...);
    }

private:
    struct Entry {
        Id id;
        Handler fn;
        bool attached;
    };
    std::vector<std::shared_ptr<Entry>> m_entries;
    Id m_lastId = 0;
};

} // namespace jxc
