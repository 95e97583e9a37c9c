class '__method_name' (LookAndFeel)

function __method_name:__init()
	LookAndFeel.__init(self) -- Keep this line
end

-- The methods that a look and feel can replace; the block comments name the fields of p.
-- Defining one here is not enough: a function takes effect once it is installed with setMethod or
-- setImplementation, and is then called with those fields as its arguments, in the order shown.

-- ScrollBar

-- function __method_name:areScrollbarButtonsVisible(--[[ no fields --]] p)
-- end

-- function __method_name:getScrollbarEffect(--[[ no fields --]] p)
-- end

-- function __method_name:getMinimumScrollbarThumbSize(--[[ scrollBar --]] p)
-- end

-- function __method_name:getDefaultScrollbarWidth(--[[ no fields --]] p)
-- end

-- function __method_name:getScrollbarButtonSize(--[[ scrollBar --]] p)
-- end

-- LookAndFeel

-- function __method_name:getTypefaceForFont(--[[ font --]] p)
-- end

-- function __method_name:getMouseCursorFor(--[[ component --]] p)
-- end

-- function __method_name:drawSpinningWaitAnimation(--[[ g, colourRef, x, y, w, h --]] p)
-- end

-- function __method_name:getTickShape(--[[ height --]] p)
-- end

-- function __method_name:getCrossShape(--[[ height --]] p)
-- end

-- function __method_name:createDropShadowerForComponent(--[[ component --]] p)
-- end

-- Button

-- function __method_name:drawButtonBackground(--[[ g, button, backgroundColourRef, isMouseOverButton, isButtonDown --]] p)
-- end

-- function __method_name:drawButtonText(--[[ g, textButton, isMouseOverButton, isButtonDown --]] p)
-- end

-- function __method_name:drawToggleButton(--[[ g, toggleButton, isMouseOverButton, isButtonDown --]] p)
-- end

-- function __method_name:changeToggleButtonWidthToFitText(--[[ toggleButton --]] p)
-- end

-- function __method_name:drawTickBox(--[[ g, component, x, y, w, h, ticked, isEnabled, isMouseOverButton, isButtonDown --]] p)
-- end

-- ImageButton

-- function __method_name:drawImageButton(--[[ g, image, imageX, imageY, imageW, imageH, overlayColourRef, imageOpacity, imageButton --]] p)
-- end

-- TextEditor

-- function __method_name:fillTextEditorBackground(--[[ g, width, height, editor --]] p)
-- end

-- function __method_name:drawTextEditorOutline(--[[ g, width, height, editor --]] p)
-- end

-- function __method_name:createCaretComponent(--[[ component --]] p)
-- end

-- FileBrowserComponent

-- function __method_name:getDefaultFolderImage(--[[ no fields --]] p)
-- end

-- function __method_name:getDefaultDocumentFileImage(--[[ no fields --]] p)
-- end

-- function __method_name:createFileChooserHeaderText(--[[ title, instructions --]] p)
-- end

-- function __method_name:createFileBrowserGoUpButton(--[[ no fields --]] p)
-- end

-- function __method_name:layoutFileBrowserComponent(--[[ fileBrowserComponent, directoryContentsDisplayComponent, filePreviewComponent, comboBox, textEditor, goUpButton --]] p)
-- end

-- TreeView

-- function __method_name:drawTreeviewPlusMinusBox(--[[ g, area, backgroundColour, isOpen, isMouseOver --]] p)
-- end

-- BubbleComponent

-- function __method_name:drawBubble(--[[ g, bubbleComponent, tip, body --]] p)
-- end

-- AlertWindow

-- function __method_name:createAlertWindow(--[[ title, message, button1, button2, button3, iconType, numButtons, component --]] p)
-- end

-- function __method_name:drawAlertBox(--[[ g, window, textArea, layout --]] p)
-- end

-- function __method_name:getAlertBoxWindowFlags(--[[ no fields --]] p)
-- end

-- function __method_name:getAlertWindowButtonHeight(--[[ no fields --]] p)
-- end

-- function __method_name:getAlertWindowMessageFont(--[[ no fields --]] p)
-- end

-- function __method_name:getAlertWindowFont(--[[ no fields --]] p)
-- end

-- PopupMenu

-- function __method_name:drawPopupMenuBackground(--[[ g, width, height --]] p)
-- end

-- function __method_name:getPopupMenuFont(--[[ no fields --]] p)
-- end

-- function __method_name:drawPopupMenuUpDownArrow(--[[ g, width, height, isScrollUpArrow --]] p)
-- end

-- function __method_name:getIdealPopupMenuItemSize(--[[ text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight --]] p)
-- end

-- function __method_name:getMenuWindowFlags(--[[ no fields --]] p)
-- end

-- function __method_name:drawMenuBarBackground(--[[ g, width, height, isMouseOverBar, menuBarComponent --]] p)
-- end

-- function __method_name:getDefaultMenuBarHeight(--[[ no fields --]] p)
-- end

-- function __method_name:getMenuBarItemWidth(--[[ menuBarComponent, itemIndex, itemText --]] p)
-- end

-- function __method_name:getMenuBarFont(--[[ menuBarComponent, itemIndex, itemText --]] p)
-- end

-- function __method_name:drawMenuBarItem(--[[ g, width, height, itemIndex, itemText, isMouseOverItem, isMenuOpen, isMouseOverBar, menuBarComponent --]] p)
-- end

-- ComboBox

-- function __method_name:drawComboBox(--[[ g, width, height, isButtonDown, buttonX, buttonY, buttonW, buttonH, comboBox --]] p)
-- end

-- function __method_name:getComboBoxFont(--[[ comboBox --]] p)
-- end

-- function __method_name:createComboBoxTextBox(--[[ comboBox --]] p)
-- end

-- function __method_name:positionComboBoxText(--[[ comboBox, label --]] p)
-- end

-- Label

-- function __method_name:drawLabel(--[[ g, label --]] p)
-- end

-- Slider

-- function __method_name:drawLinearSlider(--[[ g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, sliderStyle, slider --]] p)
-- end

-- function __method_name:drawLinearSliderBackground(--[[ g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, sliderStyle, slider --]] p)
-- end

-- function __method_name:drawLinearSliderThumb(--[[ g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, sliderStyle, slider --]] p)
-- end

-- function __method_name:getSliderThumbRadius(--[[ slider --]] p)
-- end

-- function __method_name:drawRotarySlider(--[[ g, x, y, width, height, sliderPosProportional, rotaryStartAngle, rotaryEndAngle, slider --]] p)
-- end

-- function __method_name:createSliderButton(--[[ slider, isIncrement --]] p)
-- end

-- function __method_name:createSliderTextBox(--[[ slider --]] p)
-- end

-- function __method_name:getSliderEffect(--[[ slider --]] p)
-- end

-- ResizableWindow

-- function __method_name:drawCornerResizer(--[[ g, w, h, isMouseOver, isMouseDragging --]] p)
-- end

-- function __method_name:drawResizableFrame(--[[ g, w, h, borderSize --]] p)
-- end

-- function __method_name:fillResizableWindowBackground(--[[ g, w, h, borderSize, resizableWindow --]] p)
-- end

-- function __method_name:drawResizableWindowBorder(--[[ g, w, h, borderSize, resizableWindow --]] p)
-- end

-- DocumentWindow

-- function __method_name:drawDocumentWindowTitleBar(--[[ documentWindow, g, w, h, titleSpaceX, titleSpaceW, icon, drawTitleTextOnLeft --]] p)
-- end

-- function __method_name:createDocumentWindowButton(--[[ buttonType --]] p)
-- end

-- function __method_name:positionDocumentWindowButtons(--[[ documentWindow, titleBarX, titleBarY, titleBarW, titleBarH, minimiseButton, maximiseButton, closeButton, positionTitleBarButtonsOnLeft --]] p)
-- end

-- TooltipWindow

-- function __method_name:getTooltipBounds(--[[ tipText, screenPos, parentArea --]] p)
-- end

-- function __method_name:drawTooltip(--[[ g, text, width, height --]] p)
-- end

-- TabbedButtonBar

-- function __method_name:getTabButtonSpaceAroundImage(--[[ no fields --]] p)
-- end

-- function __method_name:getTabButtonOverlap(--[[ tabDepth --]] p)
-- end

-- function __method_name:getTabButtonBestWidth(--[[ tabBarButton, tabDepth --]] p)
-- end

-- function __method_name:getTabButtonExtraComponentBounds(--[[ tabBarButton, areaInt, component --]] p)
-- end

-- function __method_name:drawTabButton(--[[ tabBarButton, g, isMouseOver, isMouseDown --]] p)
-- end

-- function __method_name:drawTabButtonText(--[[ tabBarButton, g, isMouseOver, isMouseDown --]] p)
-- end

-- function __method_name:drawTabAreaBehindFrontButton(--[[ tabbedButtonBar, g, w, h --]] p)
-- end

-- function __method_name:createTabButtonShape(--[[ tabBarButton, path, isMouseOver, isMouseDown --]] p)
-- end

-- function __method_name:fillTabButtonShape(--[[ tabBarButton, g, path, isMouseOver, isMouseDown --]] p)
-- end

-- function __method_name:createTabBarExtrasButton(--[[ no fields --]] p)
-- end

-- PropertyComponent

-- function __method_name:drawPropertyPanelSectionHeader(--[[ g, name, isOpen, width, height --]] p)
-- end

-- function __method_name:drawPropertyComponentBackground(--[[ g, width, height, propertyComponent --]] p)
-- end

-- function __method_name:drawPropertyComponentLabel(--[[ g, width, height, propertyComponent --]] p)
-- end

-- function __method_name:getPropertyComponentContentPosition(--[[ propertyComponent --]] p)
-- end

-- FilenameComponent

-- function __method_name:createFilenameComponentBrowseButton(--[[ text --]] p)
-- end

-- function __method_name:layoutFilenameComponent(--[[ filenameComponent, comboBox, button --]] p)
-- end

-- GroupComponent

-- function __method_name:drawGroupComponentOutline(--[[ g, w, h, text, justification, groupComponent --]] p)
-- end

-- TableHeaderComponent

-- function __method_name:drawTableHeaderBackground(--[[ g, tableHeaderComponent --]] p)
-- end

-- CallOutBox

-- function __method_name:drawCallOutBoxBackground(--[[ callOutBox, g, path, image --]] p)
-- end

-- Toolbar

-- function __method_name:paintToolbarBackground(--[[ g, width, height, toolbar --]] p)
-- end

-- function __method_name:createToolbarMissingItemsButton(--[[ toolbar --]] p)
-- end

-- function __method_name:paintToolbarButtonBackground(--[[ g, width, height, isMouseOver, isMouseDown, toolbarItemComponent --]] p)
-- end

-- function __method_name:paintToolbarButtonLabel(--[[ g, x, y, width, height, text, toolbarItemComponent --]] p)
-- end

-- ConcertinaPanel

-- function __method_name:drawConcertinaPanelHeader(--[[ g, areaInt, isMouseOver, isMouseDown, concertinaPanel, component --]] p)
-- end

-- ProgressBar

-- function __method_name:drawProgressBar(--[[ g, progressBar, width, height, progress, textToShow --]] p)
-- end

-- StretchableLayoutResizerBar

-- function __method_name:drawStretchableLayoutResizerBar(--[[ g, w, h, isVerticalBar, isMouseOver, isMouseDragging --]] p)
-- end

-- KeyMappingEditorComponent

-- function __method_name:drawKeymapChangeButton(--[[ g, width, height, button, keyDescription --]] p)
-- end

-- AudioDeviceSelectorComponent

-- function __method_name:drawLevelMeter(--[[ g, width, height, level --]] p)
-- end

-- LassoComponent

-- function __method_name:drawLasso(--[[ g, component --]] p)
-- end
