// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/gsettings_writer.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "system/display/delivery_round.h"

namespace {

struct TWrite {
    GSettingsSchema* Schema = nullptr;
    std::vector<std::pair<std::string, GVariant*>> Values;
    std::mutex Mutex;
    std::condition_variable Finished;
    bool Done = false;
};

// One writer thread for the program, taking the writes in turn. It is never ended or joined: a
// write stuck in the store's library may outlive every caller, so nothing it uses is ever freed.
class TSettingsWriter {
  public:
    static TSettingsWriter& Instance() {
        static auto* writer = new TSettingsWriter;
        return *writer;
    }

    void Queue(std::shared_ptr<TWrite> write) {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(write));
        waiting_.notify_one();
    }

  private:
    TSettingsWriter() {
        std::thread([this] { Run(); }).detach();
    }

    void Run() {
        // Notices of changed settings go to a context nobody runs, never to the program's own.
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        for (;;) {
            std::shared_ptr<TWrite> write;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                waiting_.wait(lock, [this] { return !queue_.empty(); });
                write = std::move(queue_.front());
                queue_.pop_front();
            }
            Write(*write);
            const std::lock_guard<std::mutex> lock(write->Mutex);
            write->Done = true;
            write->Finished.notify_all();
        }
    }

    static void Write(TWrite& write) {
        GSettings* settings = g_settings_new_full(write.Schema, nullptr, nullptr);
        g_settings_delay(settings);
        for (auto& [key, value] : write.Values) {
            g_settings_set_value(settings, key.c_str(), value);
            g_variant_unref(value);
        }
        write.Values.clear();
        g_settings_apply(settings);
        // Waits until the settings store has the values, before the program may end.
        g_settings_sync();
        g_object_unref(settings);
        g_settings_schema_unref(write.Schema);
    }

    std::mutex mutex_;
    std::condition_variable waiting_;
    std::deque<std::shared_ptr<TWrite>> queue_;
};

}  // namespace

bool WriteSettingsWithin(const std::string& desktop, GSettingsSchema* schema,
                         std::vector<std::pair<std::string, GVariant*>> values) {
    auto write = std::make_shared<TWrite>();
    write->Schema = g_settings_schema_ref(schema);
    write->Values = std::move(values);
    std::unique_lock<std::mutex> lock(write->Mutex);
    TSettingsWriter::Instance().Queue(write);
    if (write->Finished.wait_for(lock, DeliveryTimeLeft(), [&] { return write->Done; })) {
        return true;
    }
    ReportDeliveryTimeRanOut((desktop + "'s settings").c_str());
    return false;
}
