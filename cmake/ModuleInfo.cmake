# Writes the bundle's moduleinfo.json like JUCE's own manifest step, but with a
# HOME of the build's own: the helper creates an instance, and every instance
# writes its factory presets under HOME.
function(vellumire_add_module_info shared_code_target)
    set(target_name ${shared_code_target}_VST3)
    get_target_property(product ${target_name} JUCE_PLUGIN_ARTEFACT_FILE)
    get_target_property(version ${shared_code_target} JUCE_VERSION)
    set(manifest_home "${CMAKE_BINARY_DIR}/module-info-home")
    set(output "${product}/Contents/Resources/moduleinfo.json")

    _juce_add_vst3_manifest_helper_target()

    add_custom_command(TARGET ${target_name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E remove -f "${product}/Contents/moduleinfo.json" "${output}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${product}/Contents/Resources" "${manifest_home}"
        COMMAND ${CMAKE_COMMAND} -E env "HOME=${manifest_home}"
            $<TARGET_FILE:juce_vst3_helper> -create -version "${version}" -path "${product}" -output "${output}"
        VERBATIM)
endfunction()
