// Connections between senders and receivers: either side may end one or be
// deleted first, and the other side forgets it (ASan sees any stale entry
// that is used).
#include "game/animation/MessageReceiver.h"
#include "game/animation/MessageSender.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Log of the callbacks each side receives, cleared before every test.
std::vector<std::string> gEvents;
// A dying sender is only a MessageSender by the time receivers hear of it.
std::map<const MessageSender*, std::string> gNames;

class Sender : public MessageSender {
public:
    // The name is recorded by address so that a receiver can still name this sender while its
    // destruction is under way.
    explicit Sender(std::string senderName) : name(std::move(senderName)) { gNames[this] = name; }
    void OnReceiverDisconnected(MessageReceiver* /*receiver*/, int deferred) override
    {
        gEvents.push_back(name + " lost a receiver, deferred " + std::to_string(deferred));
    }
    std::string name;
};

class Receiver : public MessageReceiver {
public:
    void OnSenderRemoved(MessageSender* sender) override
    {
        gEvents.push_back("removed " + gNames[sender]);
    }
};

class MessageConnection : public testing::Test {
protected:
    void SetUp() override { gEvents.clear(); }
};

TEST_F(MessageConnection, ConnectingTwiceGivesTwoEntriesThatEitherDeathRemoves)
{
    auto sender = std::make_unique<Sender>("s");
    auto receiver = std::make_unique<Receiver>();
    // Connecting the same pair twice adds a second entry on each side rather than merging them.
    sender->Connect(receiver.get());
    sender->Connect(receiver.get());
    EXPECT_EQ(sender->receivers.size(), 2u);
    EXPECT_EQ(receiver->senders.size(), 2u);

    // Destroying the sender calls OnSenderRemoved once for each of its two entries and empties the
    // receiver's list.
    sender.reset();
    EXPECT_TRUE(receiver->senders.empty());
    EXPECT_EQ(gEvents, (std::vector<std::string>{"removed s", "removed s"}));

    auto second = std::make_unique<Sender>("t");
    second->Connect(receiver.get());
    second->Connect(receiver.get());
    // Destroying the receiver likewise clears both of its entries from the second sender.
    receiver.reset();
    EXPECT_TRUE(second->receivers.empty());
}

TEST_F(MessageConnection, ReceiverDisconnectWithoutASenderEndsEveryConnection)
{
    Sender first("a");
    Sender second("b");
    Receiver receiver;
    first.Connect(&receiver);
    second.Connect(&receiver);
    // A null sender ends every connection, and each sender's hook is told with the deferred value
    // given.
    receiver.Disconnect(0, nullptr);
    EXPECT_TRUE(receiver.senders.empty());
    EXPECT_TRUE(first.receivers.empty());
    EXPECT_TRUE(second.receivers.empty());
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a lost a receiver, deferred 0", "b lost a receiver, deferred 0"}));
}

TEST_F(MessageConnection, ReceiverDisconnectFromOneSenderLeavesTheOthers)
{
    Sender first("a");
    Sender second("b");
    Receiver receiver;
    first.Connect(&receiver);
    second.Connect(&receiver);
    // Only the named sender is dropped and told, and the deferred value reaches its hook as
    // passed.
    receiver.Disconnect(1, &first);
    EXPECT_EQ(receiver.senders, std::vector<MessageSender*>{&second});
    EXPECT_TRUE(first.receivers.empty());
    EXPECT_EQ(second.receivers.size(), 1u);
    EXPECT_EQ(gEvents, std::vector<std::string>{"a lost a receiver, deferred 1"});

    // A sender it is not connected to is not told anything.
    receiver.Disconnect(0, &first);
    EXPECT_EQ(gEvents.size(), 1u);
}

TEST_F(MessageConnection, SenderDisconnectEndsTheConnectionOnBothSides)
{
    auto sender = std::make_unique<Sender>("s");
    Receiver one;
    Receiver two;
    sender->Connect(&one);
    sender->Connect(&two);
    // A sender can end one named connection, or all of its remaining ones with nullptr; the
    // receivers drop it each time, and the sender's own hook logs each disconnection.
    sender->Disconnect(0, &one);
    EXPECT_TRUE(one.senders.empty());
    sender->Disconnect(1, nullptr);
    EXPECT_TRUE(two.senders.empty());
    EXPECT_TRUE(sender->receivers.empty());
    EXPECT_EQ(gEvents, (std::vector<std::string>{"s lost a receiver, deferred 0", "s lost a receiver, deferred 1"}));
    // Neither receiver refers to the sender any more.
    sender.reset();
    EXPECT_EQ(gEvents.size(), 2u);
}

TEST_F(MessageConnection, DeferredRemovalOnlyNullsTheEntry)
{
    Sender sender("s");
    Receiver receiver;
    Receiver stranger;
    sender.Connect(&receiver);
    // A receiver that is not connected returns false and does not mark any null entries.
    EXPECT_FALSE(sender.RemoveReceiver(&stranger, true));
    EXPECT_FALSE(sender.hasNullEntries);
    // Deferred removal leaves the slot in place as nullptr and sets hasNullEntries; the receiver
    // side is left untouched.
    EXPECT_TRUE(sender.RemoveReceiver(&receiver, true));
    EXPECT_EQ(sender.receivers, std::vector<MessageReceiver*>{nullptr});
    EXPECT_TRUE(sender.hasNullEntries);
    // The nulled slot no longer matches the receiver, so a second removal finds nothing.
    EXPECT_FALSE(sender.RemoveReceiver(&receiver, false));
    // The receiver still names the sender until it lets go itself.
    receiver.RemoveSender(&sender);
    EXPECT_TRUE(receiver.senders.empty());
    // Removing the sender on the receiver side triggers its OnSenderRemoved.
    EXPECT_EQ(gEvents, std::vector<std::string>{"removed s"});
}

} // namespace
