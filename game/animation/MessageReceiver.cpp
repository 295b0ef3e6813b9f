/*
 * Keeps the receiver's half of each connection. Ending one always goes through the sender's
 * Disconnect, which erases the entry here through ForgetSender, so both lists stay matched.
 */
#include "game/animation/MessageReceiver.h"

#include "game/animation/MessageSender.h"

#include <algorithm>

MessageReceiver::~MessageReceiver()
{
    // Each Disconnect drops one entry of the sender here, so the list shrinks
    // however the senders react.
    while (!senders.empty())
        senders.front()->Disconnect(0, this);
}

void MessageReceiver::OnSenderRemoved(MessageSender* /*sender*/) {}

void MessageReceiver::AddSender(MessageSender* sender)
{
    senders.push_back(sender);
}

void MessageReceiver::RemoveSender(MessageSender* sender)
{
    // Only an entry actually forgotten is reported, so a sender not listed brings no
    // OnSenderRemoved.
    if (ForgetSender(sender))
        OnSenderRemoved(sender);
}

void MessageReceiver::Disconnect(int deferred, MessageSender* sender)
{
    if (sender != nullptr) {
        // Only a sender already listed is told, and an unknown one is ignored.
        if (std::find(senders.begin(), senders.end(), sender) != senders.end())
            sender->Disconnect(deferred, this);
        return;
    }
    while (!senders.empty())
        senders.front()->Disconnect(deferred, this);
}

bool MessageReceiver::ForgetSender(MessageSender* sender)
{
    const auto it = std::find(senders.begin(), senders.end(), sender);
    if (it == senders.end())
        return false;
    senders.erase(it);
    return true;
}
