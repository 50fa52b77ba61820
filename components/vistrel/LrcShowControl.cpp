/*
 * Wraps a CLrcShowView as the hosted control made by the lyric factory. The properties shape the
 * view once, at creation. Invoke maps three dispatch ids to view calls, each taking its text from
 * the first argument. Other ids, and any call after the view is gone, do nothing and return an
 * empty variant.
 */
#include "components/vistrel/LrcShowControl.h"

#include "components/LrcShowIds.h"
#include "components/vistrel/LrcTimedLines.h"
#include "components/vistrel/LrcShowView.h"
#include "platform/CodePage.h"

#include <QPointer>

#include <fstream>
#include <iterator>

namespace {

// A file that cannot be opened reads as empty, so the view is given no lines.
std::string ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// With no arguments the text is empty, which ClockTextToMs turns into -1.
std::string FirstStringArgument(const std::vector<CVariant>& args)
{
    return args.empty() ? std::string() : VariantToString(args.front());
}

class CLrcShowControl : public CHostedControl {
public:
    CLrcShowControl(QWidget* pParent, const CControlProperties& properties)
        : m_view(new CLrcShowView(pParent, ReadLrcShowLook(properties)))
    {
    }
    // The QPointer reads null if the parent deleted the view first, and the delete then does
    // nothing.
    ~CLrcShowControl() override { delete m_view.data(); }
    CLrcShowControl(const CLrcShowControl&) = delete;
    CLrcShowControl& operator=(const CLrcShowControl&) = delete;

    QWidget* GetWidget() override { return m_view; }

    CVariant Invoke(DISPID id, InvokeKind, const std::vector<CVariant>& args) override
    {
        if (!m_view) return {};
        const std::string text = FirstStringArgument(args);
        switch (id) {
        case lrcshow::ShowClock:
            // One text serves twice: converted for display as it stands, and as milliseconds for
            // choosing the line, -1 when it is no time.
            m_view->ShowClock(BytesToQString(text), ClockTextToMs(text));
            break;
        case lrcshow::LoadLrcFile:
            m_view->ShowLyrics(ParseLrc(ReadFileBytes(text)));
            break;
        case lrcshow::ResetDisplay:
            m_view->Reset();
            break;
        default:
            break;
        }
        return {};
    }

private:
    QPointer<CLrcShowView> m_view;
};

}  // namespace

std::shared_ptr<CHostedControl> CreateLrcShowControl(QWidget* pParent,
                                                     const CControlProperties& properties)
{
    return std::make_shared<CLrcShowControl>(pParent, properties);
}
